#include "app/shared_folder.h"

#include "app/session.h"
#include "base/text_io.h"
#include "files/configuration.h"

namespace lw::app {

base::FolderLock lockProgramFolder(Session& session, std::string* error) {
    base::FolderLock lock = base::FolderLock::acquire(session.programFolder, std::chrono::seconds(10), error);
    if (!lock.held()) return lock;
    const auto bytes = base::readBytes(files::configurationPath(session.programFolder));
    if (!bytes) return lock; // no file yet: nobody else has written
    files::Configuration disk;
    // A file that no longer reads cleanly is no evidence of another copy's history; ours stays.
    if (files::parseConfiguration(*bytes, disk) > 0) return lock;
    const files::HistoryFields theirs = files::historyFields(disk);
    files::setHistoryFields(
        session.config,
        files::mergeHistory(session.historyOnDisk, files::historyFields(session.config), theirs));
    session.historyOnDisk = theirs;
    return lock;
}

bool writeSessionConfiguration(Session& session, std::string* error) {
    if (!files::writeConfiguration(session.programFolder, session.config, error)) return false;
    session.historyOnDisk = files::historyFields(session.config);
    return true;
}

void rememberHistoryOnDisk(Session& session) {
    session.historyOnDisk = files::historyFields(session.config);
}

} // namespace lw::app
