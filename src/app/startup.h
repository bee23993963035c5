// The first activation of the main screen (data root, settings files, working copy, unsaved-changes flag)
// and the exit sequence, as core functions the main window calls.
#pragma once

#include <string_view>

#include "base/prompter.h"

namespace lw::app {

struct Session;

inline constexpr std::string_view kQuitQuestionText = "Quit Launchwise Pro ?";
inline constexpr std::string_view kSaveChangesTitle = "Save Your Changes ?";

// Data root := program folder; reads the configuration, the baseline table and the preferences (the
// preferences may move the data root); loads the working copy; restores SpecsChanged from the
// configuration. A read error in any of the three settings files is reported once per program run.
void startUp(Session& session, base::Prompter& prompter);

enum class ExitOutcome { Quit, Cancelled };

// Asks whether to quit, writes the working copy, offers to save unsaved changes to the library copy,
// writes the configuration and deletes the engine program's transfer file. The caller copies the comment
// box into the vehicle comment first, and ends the program (or returns to the engine program) on Quit.
ExitOutcome runExitSequence(Session& session, base::Prompter& prompter);

} // namespace lw::app
