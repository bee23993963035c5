#include "app/startup.h"

#include "app/session.h"
#include "app/shared_folder.h"
#include "app/vehicle_document.h"
#include "base/logical_path.h"
#include "base/prompter.h"
#include "files/vehicle_file.h"

namespace lw::app {

void startUp(Session& session, base::Prompter& prompter) {
    session.dataRoot = session.programFolder;
    int errors = files::readConfiguration(session.programFolder, session.config);
    rememberHistoryOnDisk(session);
    errors += files::readBaselineTable(session.programFolder, session.baseline);
    errors += files::readPreferences(session.programFolder, session.prefs);
    session.dataRoot = files::dataRootFor(session.prefs, session.programFolder);
    session.beginnerLevel = session.config.beginnerLevel != 0;
    if (errors > 0 && !session.configReadErrorShown) {
        session.configReadErrorShown = true;
        prompter.message(std::string(files::kConfigReadErrorText));
    }
    // A damaged working copy has shown the program's message and left an Untitled vehicle; the start goes
    // on with it.
    static_cast<void>(app::readWorkingCopy(session, prompter));
    session.specsChanged = session.config.specsChanged != 0;
}

ExitOutcome runExitSequence(Session& session, base::Prompter& prompter) {
    // An unattended run has nobody to answer: it quits, and unsaved changes stay in the working copy
    // rather than overwriting the library copy on a default answer.
    const bool unattended = session.startMode == StartMode::Unattended;
    if (!unattended) {
        base::Answer quit = prompter.ask(base::Prompt{"", std::string(kQuitQuestionText),
                                                      base::Buttons::YesNoCancel, base::Icon::Question, 1});
        if (quit != base::Answer::Yes) return ExitOutcome::Cancelled;
    }

    app::saveVehicleFile(session, prompter, files::FileKind::Vehicle, app::SaveMode::WorkingCopy);

    if (session.specsChanged && !unattended) {
        const std::string& name = session.current.displayName;
        std::string text = std::string("Save your changes to the Library copy of:") + base::kCr + "   " +
                           name + base::kCr + base::kCr +
                           "(Even if you do not save these changes to the Library copy of " + name +
                           " now, they are maintained in the temporary, working copy of " + name +
                           " which is brought up on the main screen the next time you start the program.)";
        base::Answer a = prompter.ask(base::Prompt{std::string(kSaveChangesTitle), text,
                                                   base::Buttons::YesNoCancel, base::Icon::Question, 1});
        if (a == base::Answer::Cancel) return ExitOutcome::Cancelled;
        if (a == base::Answer::Yes)
            app::saveVehicleFile(session, prompter, files::FileKind::Vehicle, app::SaveMode::SameName);
    }

    session.config.specsChanged = session.specsChanged ? 1 : 0;
    session.config.beginnerLevel = session.beginnerLevel ? 1 : 0;
    std::string why;
    // Another copy on the same folder may have added runs since: they are read in before the file is
    // written back.
    const base::FolderLock lock = lockProgramFolder(session, &why);
    if (!lock.held() || !writeSessionConfiguration(session, &why))
        prompter.message("The configuration file could not be written." + std::string(1, base::kCr) + why);

    std::error_code ec;
    std::filesystem::path transfer = base::findIgnoringCase(session.programFolder, "ENGCURVE.KVN");
    if (!transfer.empty()) std::filesystem::remove(transfer, ec);
    return ExitOutcome::Quit;
}

} // namespace lw::app
