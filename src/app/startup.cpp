#include "app/startup.h"

#include "app/prompter.h"
#include "app/session.h"
#include "files/logical_path.h"
#include "files/vehicle_file.h"

namespace lw::app {

void startUp(Session& session, Prompter& prompter) {
    session.dataRoot = session.programFolder;
    int errors = readConfiguration(session.programFolder, session.config);
    errors += readBaselineTable(session.programFolder, session.baseline);
    errors += readPreferences(session.programFolder, session.prefs);
    session.dataRoot = dataRootFor(session.prefs, session.programFolder);
    session.beginnerLevel = session.config.beginnerLevel != 0;
    if (errors > 0 && !session.configReadErrorShown) {
        session.configReadErrorShown = true;
        prompter.message(std::string(kConfigReadErrorText));
    }
    files::readWorkingCopy(session, prompter);
    session.specsChanged = session.config.specsChanged != 0;
}

ExitOutcome runExitSequence(Session& session, Prompter& prompter) {
    // An unattended run has nobody to answer: it quits, and unsaved changes stay in the working copy
    // rather than overwriting the library copy on a default answer.
    const bool unattended = session.startMode == StartMode::Unattended;
    if (!unattended) {
        Answer quit =
            prompter.ask(Prompt{"", std::string(kQuitQuestionText), Buttons::YesNoCancel, Icon::Question, 1});
        if (quit != Answer::Yes) return ExitOutcome::Cancelled;
    }

    files::saveVehicleFile(session, prompter, files::FileKind::Vehicle, files::SaveMode::WorkingCopy);

    if (session.specsChanged && !unattended) {
        const std::string& name = session.current.displayName;
        std::string text = std::string("Save your changes to the Library copy of:") + kCr + "   " + name +
                           kCr + kCr + "(Even if you do not save these changes to the Library copy of " +
                           name + " now, they are maintained in the temporary, working copy of " + name +
                           " which is brought up on the main screen the next time you start the program.)";
        Answer a = prompter.ask(
            Prompt{std::string(kSaveChangesTitle), text, Buttons::YesNoCancel, Icon::Question, 1});
        if (a == Answer::Cancel) return ExitOutcome::Cancelled;
        if (a == Answer::Yes)
            files::saveVehicleFile(session, prompter, files::FileKind::Vehicle, files::SaveMode::SameName);
    }

    session.config.specsChanged = session.specsChanged ? 1 : 0;
    session.config.beginnerLevel = session.beginnerLevel ? 1 : 0;
    std::string why;
    if (!writeConfiguration(session.programFolder, session.config, &why))
        prompter.message("The configuration file could not be written." + std::string(1, kCr) + why);

    std::error_code ec;
    std::filesystem::path transfer = files::findIgnoringCase(session.programFolder, "ENGCURVE.KVN");
    if (!transfer.empty()) std::filesystem::remove(transfer, ec);
    return ExitOutcome::Quit;
}

} // namespace lw::app
