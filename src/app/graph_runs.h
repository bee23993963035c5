// The runs a graph shows: the current results from the session, then the history's marked tests from
// their graph files. Tests whose file is gone are told and left out.
#pragma once

#include <vector>

#include "base/prompter.h"
#include "results/graph_model.h"

namespace lw::app {

struct Session;

// Run 0 is the current results; with multipleTests the marked history tests follow (marks past the
// eighth run are cleared in the log).
std::vector<results::GraphRun> graphRuns(Session& session, base::Prompter& prompter, bool multipleTests);
// The current results as a graph run.
results::GraphRun currentGraphRun(const Session& session);

} // namespace lw::app
