#include "cli/screens_program.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <system_error>
#include <unistd.h>

#include "base/build_info.h"

namespace lw::cli {

bool needsScreens(const std::vector<std::string>& words) {
    if (words.empty() || words[0].empty() || words[0][0] == '/') return true;
    return words[0] == "screenshot" || words[0] == "print" || words[0] == "manual-pdf";
}

std::vector<std::string> screensUsageLines() {
    return {"launchwise screenshot --screen NAME --out FILE.png [VEHICLE]   render a screen offscreen "
            "(--list: the names)"};
}

std::filesystem::path screensProgramFor(const std::filesystem::path& executable) {
    if (executable.empty()) return {};
    const std::filesystem::path folder = executable.parent_path();
    const std::filesystem::path installed = (folder / base::kScreensFromExecutable).lexically_normal();
    const std::filesystem::path beside = folder / base::kScreensProgramName;
    std::error_code ec;
    for (const auto& candidate : {installed, beside})
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    return {};
}

void startScreens(const std::filesystem::path& program, const std::vector<std::string>& args,
                  std::ostream& err) {
    // exec, not a child: the same process id, signals, terminal and exit code as if the screens program had
    // been started itself (a script that kills the program it started kills the screens).
    const std::string path = program.string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    err << "launchwise: cannot start the screens program " << path << ": " << std::strerror(errno) << "\n";
}

} // namespace lw::cli
