// The engine program's side of the session: reading its transfer file into the Engine menu.
#pragma once

#include "base/prompter.h"

namespace lw::app {

struct Session;

enum class TransferRead { Loaded, Declined, Refused, Missing };

// Reads the program folder's transfer file into the Engine menu: outside an unattended run the curve is
// checked and summarised first, and the user may decline it; nothing changes unless it is Loaded.
TransferRead readTransferFile(Session& session, base::Prompter& prompter);

} // namespace lw::app
