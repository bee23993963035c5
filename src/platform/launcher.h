// Starting another program and finding it again: a program is started with an argument list (never a
// shell command line), and one this program run started can be asked for by its window title.
#pragma once

#include <string>
#include <vector>

namespace lw::platform {

// Starts path with args in its own folder, detached, and remembers it under windowTitle. False when it
// could not be started (missing, not executable).
bool startProgram(const std::string& path, const std::vector<std::string>& args,
                  const std::string& windowTitle);

// True when a program this run started under windowTitle is still running. The desktop decides which
// window has the focus; a running program is left to come forward on its own.
bool activateProgram(const std::string& windowTitle);

} // namespace lw::platform
