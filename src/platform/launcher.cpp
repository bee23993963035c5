/*
 * Starts programs detached and remembers each one's process id under its window title, in a map
 * kept for the whole run, so activateProgram can later tell whether that title's program is still
 * running.
 */
#include "platform/launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <map>

#include "base/os.h"

namespace lw::platform {

namespace {

std::map<std::string, qint64>& started() {
    static std::map<std::string, qint64> byTitle;
    return byTitle;
}

} // namespace

bool startProgram(const std::string& path, const std::vector<std::string>& args,
                  const std::string& windowTitle) {
    const QString program = QString::fromStdString(path);
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) return false;
    QStringList arguments;
    for (const auto& a : args)
        arguments << QString::fromStdString(a);
    qint64 pid = 0;
    if (!QProcess::startDetached(program, arguments, info.absolutePath(), &pid)) return false;
    // Starting again under the same title overwrites the earlier id.
    started()[windowTitle] = pid;
    return true;
}

bool activateProgram(const std::string& windowTitle) {
    const auto it = started().find(windowTitle);
    if (it == started().end()) return false;
    if (base::processIsRunning(it->second)) return true;
    // A finished program's entry is dropped, so later calls return false without asking the system
    // again.
    started().erase(it);
    return false;
}

} // namespace lw::platform
