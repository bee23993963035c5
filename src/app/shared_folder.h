// The program folder is shared by every copy of the program that runs on it (two windows, a window and the
// command line). Each read-modify-write of the configuration and its test history takes the folder's lock,
// reads what another copy wrote since, and only then changes and writes it.
#pragma once

#include <string>

#include "base/folder_lock.h"

namespace lw::app {

struct Session;

// Takes the program folder's lock (waiting a few seconds for another copy) and brings the session's test
// history up to the configuration file: another copy's runs come in, this copy's unsaved history changes
// stay when nobody else touched the history. Not held (error says why) when the lock cannot be had.
[[nodiscard]] base::FolderLock lockProgramFolder(Session& session, std::string* error);

// Writes the session's configuration; call with the lock held. Remembers the history written as the one on
// disk. False with a reason when the old file had to stay.
[[nodiscard]] bool writeSessionConfiguration(Session& session, std::string* error);

// After start-up's read: the history the configuration file held.
void rememberHistoryOnDisk(Session& session);

} // namespace lw::app
