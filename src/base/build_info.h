// Facts fixed when the build is configured, compiled once from the generated build_info.cpp (template
// base/build_info.cpp.in): the version, the desktop id, and where the delivered data lies beside the program.
#pragma once

namespace lw::base {

// The program's version, e.g. "2.0".
extern const char* const kVersion;
// The desktop id shared by the installed launcher, icon and AppStream metainfo.
extern const char* const kAppId;
// The installed data folder relative to the executable's folder ("../share/launchwise" for
// <prefix>/bin/launchwise and <prefix>/share/launchwise).
extern const char* const kDataFromExecutable;
// The program with the screens, which the command line starts for the commands that need them: its file
// name ("launchwise-gui"), its installed place relative to the command line's folder
// ("../libexec/launchwise/launchwise-gui"; in the build folder it lies beside the command line), and the
// installed data folder relative to its own folder ("../../share/launchwise").
extern const char* const kScreensProgramName;
extern const char* const kScreensFromExecutable;
extern const char* const kDataFromScreensProgram;
// The file beside a program run from the build tree that lists its data folders, one a line (never
// installed).
extern const char* const kDataLocatorName;

} // namespace lw::base
