// Where the program's delivered data lies, found at run time from the executable's own location: an
// installed copy works wherever its prefix is put and never reaches back into the source checkout.
#pragma once

#include <filesystem>
#include <vector>

namespace lw::app {

// This running program's executable, symbolic links resolved (empty when the system cannot tell).
std::filesystem::path executablePath();

// The delivered data folders of the program at executable, in the order their files are copied into a
// program folder:
// - when the list file base::kDataLocatorName lies beside it, the folders it names, one a line (a relative
//   line counts from the executable's folder; blank lines and lines starting with # are skipped). The build
//   writes it next to the programs it builds (the checkout's data/ and the build's generated data) and never
//   installs it;
// - else the installed folder base::kDataFromExecutable from the executable's folder
//   (<prefix>/bin/launchwise finds <prefix>/share/launchwise), or base::kDataFromScreensProgram for the
//   screens program (<prefix>/libexec/launchwise/launchwise-gui), when it exists;
// - else none.
std::vector<std::filesystem::path> dataFoldersFor(const std::filesystem::path& executable);

// The delivered data folders of this program: dataFoldersFor(executablePath()).
std::vector<std::filesystem::path> deliveredDataFolders();

} // namespace lw::app
