/*
 * Chooses the program folder (an explicit argument, then LAUNCHWISE_HOME, then the platform
 * default) and fills it from the delivered data folders. copyMissing walks a delivered tree
 * recursively. It matches each name in the target ignoring case, copies only what is absent, and
 * adds copies, failures and problems to one InstallReport passed down the recursion.
 * installDeliveredData makes the folder, copies, then creates the fixed writable subfolders.
 * prepareProgramFolder clears stale temporary files, installs the first delivered folder and
 * merges the reports of the rest.
 */
#include "app/program_folder.h"

#include <cstdlib>

#include "app/data_location.h"
#include "base/logical_path.h"
#include "base/os.h"
#include "base/text_io.h"

namespace lw::app {

namespace {

// Null and an empty string both give nullptr, so a variable set to "" falls through to the next
// choice in chooseProgramFolder.
const char* nonEmpty(const char* s) {
    return (s && *s) ? s : nullptr;
}

// The files under a delivered folder that could not be made in the program folder.
int filesUnder(const std::filesystem::path& folder) {
    int n = 0;
    std::error_code ec;
    // The walk stops at the first error and returns what it counted until then.
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file(ec)) ++n;
    return n;
}

// Copies the tree under from into to; each component is matched ignoring case against what exists.
void copyMissing(const std::filesystem::path& from, const std::filesystem::path& to, InstallReport& report) {
    std::error_code ec;
    std::filesystem::directory_iterator it(from, ec);
    if (ec) {
        report.problems.push_back("Cannot read " + from.string() + ": " + ec.message());
        return;
    }
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        // Hidden files only keep empty folders in the repository; they are not the program's data.
        if (!name.empty() && name[0] == '.') continue;
        // An empty path means nothing in to matches name in any letter case; a file that does
        // match is skipped below, so no existing file is replaced.
        std::filesystem::path existing = base::findIgnoringCase(to, name);
        if (entry.is_directory(ec)) {
            // An existing folder spelled differently is reused, so files under a delivered
            // "LWPFiles" go into a user's "lwpfiles".
            std::filesystem::path target = existing.empty() ? to / name : existing;
            if (existing.empty()) std::filesystem::create_directories(target, ec);
            if (ec) {
                report.problems.push_back("Cannot create " + target.string() + ": " + ec.message());
                // Every file below a folder that could not be made counts as failed, since none of
                // them can be copied.
                report.failed += filesUnder(entry.path());
                continue;
            }
            copyMissing(entry.path(), target, report);
        } else if (existing.empty()) {
            // Through a temporary file, so an interrupted first start leaves no half-copied file that
            // would then count as present.
            auto bytes = base::readBytes(entry.path());
            std::string why;
            if (!bytes) {
                report.problems.push_back("Cannot read " + entry.path().string());
                ++report.failed;
            } else if (!base::writeFileAtomic(to / name, *bytes, &why, base::Durability::Fast)) {
                report.problems.push_back(why);
                ++report.failed;
            } else {
                ++report.copied;
            }
        }
    }
}

} // namespace

std::string incompleteInstallText(const InstallReport& report, const std::filesystem::path& programFolder) {
    // A report with problems but no failures, such as delivered data not found, gives empty text.
    if (report.failed == 0) return {};
    const std::string count = std::to_string(report.failed);
    const std::string first = report.problems.empty() ? std::string() : " (" + report.problems.front() + ")";
    // With failed 1 this reads "1 delivered file could not be copied…", with failed 3 "3 delivered
    // files…".
    return count + (report.failed == 1 ? " delivered file" : " delivered files") +
           " could not be copied into the program folder " + programFolder.string() + first +
           ".  Examples, help pages or calculators may be missing until they are: free some room and "
           "start the program again.";
}

std::filesystem::path chooseProgramFolder(const std::string& homeArgument, const EnvLookup& env) {
    if (!homeArgument.empty()) return std::filesystem::path(homeArgument);
    if (const char* h = nonEmpty(env("LAUNCHWISE_HOME"))) return std::filesystem::path(h);
    return base::standardProgramFolder(env);
}

std::filesystem::path chooseProgramFolder(const std::string& homeArgument) {
    return chooseProgramFolder(homeArgument, [](const char* n) { return std::getenv(n); });
}

void createProgramFolders(const std::filesystem::path& programFolder) {
    static const char* const kFolders[] = {"LWPFiles", "LWPFiles\\My-Cars", "ENGINE",   "XENGINE", "DIALIN",
                                           "THRTLSTP", "rclutch",           "LWHISTRY", "ChainRes"};
    std::error_code ec;
    // ec only keeps create_directories from throwing; a folder that cannot be made is not reported
    // here.
    for (const char* f : kFolders)
        std::filesystem::create_directories(base::resolve(programFolder, f), ec);
}

InstallReport installDeliveredData(const std::filesystem::path& delivered,
                                   const std::filesystem::path& programFolder) {
    InstallReport report;
    std::error_code ec;
    std::filesystem::create_directories(programFolder, ec);
    // If the folder itself cannot be made, nothing is copied, no subfolders are made and failed
    // stays 0.
    if (ec) {
        report.problems.push_back("Cannot create " + programFolder.string() + ": " + ec.message());
        return report;
    }
    // An empty or missing delivered path skips the copy but still creates the writable subfolders.
    if (std::filesystem::is_directory(delivered, ec)) copyMissing(delivered, programFolder, report);
    createProgramFolders(programFolder);
    return report;
}

std::filesystem::path prepareProgramFolder(const std::string& homeArgument, InstallReport* report) {
    std::filesystem::path folder = chooseProgramFolder(homeArgument);
    if (folder.empty()) return folder;
    std::error_code ec;
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
        if (report) report->problems.push_back(folder.string() + " is a file, not a folder");
        return {};
    }
    const std::vector<std::filesystem::path> sources = deliveredDataFolders();
    // Without delivered data the folder is still made, with the empty folders the program writes into.
    // What a killed earlier run left mid-write goes first, so it is never taken for a file of the folder.
    base::removeStaleTemporaryFiles(folder);
    InstallReport r =
        installDeliveredData(sources.empty() ? std::filesystem::path() : sources.front(), folder);
    if (sources.empty())
        r.problems.push_back("Cannot find the delivered data files (looked beside " +
                             executablePath().string() + ")");
    // Later folders only fill gaps: copyMissing skips what exists, so a file delivered by several
    // folders comes from the earliest one.
    for (size_t i = 1; i < sources.size(); ++i) {
        if (!std::filesystem::is_directory(sources[i], ec)) continue;
        InstallReport more = installDeliveredData(sources[i], folder);
        r.copied += more.copied;
        r.failed += more.failed;
        r.problems.insert(r.problems.end(), more.problems.begin(), more.problems.end());
    }
    if (report) *report = std::move(r);
    return folder;
}

} // namespace lw::app
