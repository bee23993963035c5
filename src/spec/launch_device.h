// What sits between engine and gearbox, read from the launch-device list (Transmission spec 0: 0 clutch
// estimated by the program, 1 clutch, 2 clutch example being picked, 3 converter, 4 converter example being
// picked, 5 a named example whose flag cell says 1 clutch or 2 converter). Different parts of the program
// read the list differently, and stored files and results depend on each reading, so each has its own name.
#pragma once

#include "spec/spec_table.h"

namespace lw::spec {

// The run: anything that is not plainly a clutch is a converter, so an unfinished pick (2) or an example
// without a flag runs with the converter model.
bool converterForRun(const SpecTable& specs);

// The program's own shift points and the power calculators: only a user-defined converter (3) or a
// converter example; an unfinished pick counts as a clutch.
bool converterForShiftPick(const SpecTable& specs);

// The input checks before a run (transmission efficiency judged as automatic or manual): a user-defined or
// picked converter (3, 4) or a converter example.
bool converterForChecks(const SpecTable& specs);

// The menus and the summary: a user-defined or picked converter (3, 4), or an example whose name marks a
// converter ("Ex Con..."), since the summary shows that name and an example file may carry no flag.
bool converterForMenus(const SpecTable& specs);

// The library preview's "Auto Trans": every device from 3 on, except an example flagged as a clutch.
bool automaticForLibrary(const SpecTable& specs);

} // namespace lw::spec
