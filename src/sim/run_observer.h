// Progress and cancel for one run live with the run's results (RunObserver in run_results.h); this header
// is the name the run's callers include.
#pragma once

#include "sim/run_results.h"
