/*
 * Handles clicks on the history log. Every action reads the slots from the session configuration,
 * changes that copy, and writes it back only when something changed. Clicking a title asks whether
 * to retrieve the specs or rename the test. Retrieval rejects the current test and imported
 * entries, checks that the record file still matches, offers to save unsaved changes, and reads
 * the record as an untitled vehicle. Mark toggles and clearing the log pass through to the results
 * functions and show their messages.
 */
#include "app/history_actions.h"

#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "files/file_paths.h"
#include "files/vehicle_file.h"
#include "results/history_table.h"

namespace lw::app {

namespace {

using base::Answer;
using base::Buttons;
using base::Icon;
using base::Prompt;

// Two carriage returns separate paragraphs in the prompt texts.
const std::string kCrCr = "\r\r";

// An out-of-range slot gives null, and every caller then returns Nothing.
results::HistoryEntry* slotOf(std::vector<results::HistoryEntry>& slots, int slot) {
    return slot >= 0 && slot < static_cast<int>(slots.size()) ? &slots[static_cast<size_t>(slot)] : nullptr;
}

// Renames the entry and offers the new name, cut to 16 characters, as its graph title too.
HistoryClick renameEntry(Session& s, base::Prompter& prompter, int slot) {
    auto slots = historySlots(s);
    results::HistoryEntry* e = slotOf(slots, slot);
    if (!e) return HistoryClick::Nothing;
    const auto title =
        results::editedTitle(e->title, prompter.input({"Edit Test Title", "Enter a Test Title.", e->title}));
    // A title that editedTitle rejects leaves the entry unchanged and unsaved.
    if (!title) return HistoryClick::Nothing;
    e->title = *title;
    const std::string cut = base::left(*title, static_cast<long>(results::kGraphTitleLength));
    // Only Yes sets the graph title. No and Cancel keep the old graph title, but the new test
    // title is still stored.
    if (prompter.ask(Prompt{"Use for Graph Title Also?",
                            cut + kCrCr + "Use this name as the Graph Title also?", Buttons::YesNoCancel,
                            Icon::Question, 2}) == Answer::Yes)
        e->graphTitle = cut;
    storeHistorySlots(s, slots);
    return HistoryClick::Changed;
}

} // namespace

std::vector<results::HistoryEntry> historySlots(const Session& session) {
    return results::entriesFromConfiguration(session.config);
}

void storeHistorySlots(Session& session, const std::vector<results::HistoryEntry>& slots) {
    results::entriesToConfiguration(slots, session.config);
}

int historyLengthOf(const Session& session) {
    return files::historyLength(session.prefs);
}

HistoryClick clickHistoryTitle(Session& s, base::Prompter& prompter, int slot, bool fromGraph) {
    auto slots = historySlots(s);
    const results::HistoryEntry* e = slotOf(slots, slot);
    // A slot with a zero raceLengthFt ignores the click.
    if (!e || e->raceLengthFt == 0) return HistoryClick::Nothing;
    if (fromGraph) {
        prompter.message(
            "Can only Open specs from a previous run from the History Log from the Tabular Results "
            "Screen, not from this Graph Screen.");
        return HistoryClick::Nothing;
    }
    const Answer a = prompter.ask(Prompt{"Retrieve Test Specs?",
                                         "Retrieve the specs which produced these results?" + kCrCr +
                                             "(Click on No to edit Test Title.)",
                                         Buttons::YesNoCancel, Icon::Question, 2});
    // No leads to renaming and Cancel does nothing.
    if (a == Answer::No) return renameEntry(s, prompter, slot);
    if (a != Answer::Yes) return HistoryClick::Nothing;
    // Slot 0 is the current test, so there is nothing to retrieve.
    if (slot == 0) {
        prompter.message("The results for:" + kCrCr + "     " + e->title + kCrCr +
                         "Is already opened as your current Test.");
        return HistoryClick::Nothing;
    }
    // Imported entries have no specs to recall.
    if (results::isImportedEntry(*e)) {
        prompter.message(
            "These results were created froma Data Logger file and can only be used for comparisons "
            "to Launchwise Pro simulations.  They can not be recalled in any other manner.");
        return HistoryClick::Nothing;
    }
    // A second confirmation, because retrieving erases the current results.
    if (prompter.ask(
            Prompt{"Retreive Specs ?",
                   "Retrieve these specs ?" + kCrCr + "     " + e->title + kCrCr +
                       "Note:  If you answer 'Yes', the current results will be erased as the "
                       "retrieved specs may have produced different results.  To obtain these results, "
                       "click back to return to the Main Screen, then Calculate ET to obtain the new "
                       "performance results.",
                   Buttons::YesNo, Icon::Question, 2}) != Answer::Yes)
        return HistoryClick::Nothing;
    return retrieveHistoryEntry(s, prompter, slot);
}

HistoryClick retrieveHistoryEntry(Session& s, base::Prompter& prompter, int slot) {
    auto slots = historySlots(s);
    const results::HistoryEntry* e = slotOf(slots, slot);
    if (!e) return HistoryClick::Nothing;
    const std::filesystem::path record = results::historyRecordFile(s.programFolder, *e);
    const auto lines = record.empty() ? std::nullopt : base::readLines(record);
    // An empty path, an unreadable file or a record that does not match the entry all give the
    // lost-record message. This happens before the save question, so a lost record never prompts.
    if (!lines || !results::historyRecordMatches(*lines, *e)) {
        prompter.message(results::kRecordLostText);
        return HistoryClick::Nothing;
    }
    if (s.specsChanged) {
        const std::string name = s.current.displayName;
        const Answer a = prompter.ask(Prompt{"Update Current File before Retrieving New Vehicle",
                                             "Save your changes to " + name + " ?" + kCrCr +
                                                 "Changes you have made to " + name +
                                                 " since you retrieved it will be lost unless you save them "
                                                 "now by clicking on Yes.",
                                             Buttons::YesNoCancel, Icon::Question, 1});
        if (a == Answer::Cancel) return HistoryClick::Nothing;
        // A failed save stops the retrieval, so unsaved changes are not replaced by the record.
        if (a == Answer::Yes &&
            !saveVehicleFile(s, prompter, files::FileKind::Vehicle, SaveMode::SameName).ok)
            return HistoryClick::Nothing;
    }
    if (!readVehicleFile(s, prompter, files::FileKind::Vehicle, ReadMode::HistoryRecord, record))
        return HistoryClick::Nothing;
    // The path becomes the untitled vehicle path under dataRoot, in line with the "called
    // 'Untitled'" message.
    setCurrentVehiclePath(s, files::untitledVehiclePath(s.dataRoot));
    // The specs did not come from a saved file: they are unsaved until the user saves them.
    s.specsChanged = true;
    s.resultsView.fromHistory = true;
    prompter.message("Specs for:" + kCrCr + "    " + e->title + kCrCr +
                     "successfully retrieved and called 'Untitled'.");
    return HistoryClick::Retrieved;
}

HistoryClick editHistoryGraphTitle(Session& s, base::Prompter& prompter, int slot) {
    auto slots = historySlots(s);
    results::HistoryEntry* e = slotOf(slots, slot);
    if (!e) return HistoryClick::Nothing;
    std::string typed =
        prompter.input({"Edit Test Title", "Edit this Graph Title (16 characters max).", e->graphTitle});
    // Asked again until the cut title is accepted or the box is left empty.
    for (int pass = 0; pass < 100 && typed.size() > results::kGraphTitleLength; ++pass) {
        const std::string cut = base::left(typed, static_cast<long>(results::kGraphTitleLength));
        if (prompter.ask(Prompt{"16 Characters Max",
                                "The Graph Title had to be shortened to:" + kCrCr + "   " + cut + kCrCr +
                                    "Is this name OK?",
                                Buttons::YesNo, Icon::Question, 1}) == Answer::Yes) {
            typed = cut;
            break;
        }
        typed = prompter.input({"Edit Test Title", "Edit this Graph Title (16 characters max).", cut});
    }
    // An empty box or a title still too long after the last pass changes nothing.
    if (typed.empty() || typed.size() > results::kGraphTitleLength) return HistoryClick::Nothing;
    e->graphTitle = typed;
    storeHistorySlots(s, slots);
    return HistoryClick::Changed;
}

HistoryClick clickHistoryMark(Session& s, base::Prompter& prompter, int slot, bool graph) {
    auto slots = historySlots(s);
    // The same toggle serves the graph mark and the save mark.
    const results::MarkResult r = results::toggleMark(
        slots, historyLengthOf(s), slot, graph ? results::MarkKind::Graph : results::MarkKind::Save);
    switch (r.outcome) {
    case results::MarkOutcome::Toggled:
        storeHistorySlots(s, slots);
        return HistoryClick::Changed;
    case results::MarkOutcome::Refused:
        prompter.message(r.message);
        return HistoryClick::Nothing;
    case results::MarkOutcome::CurrentTest:
        // The current-test notice is shown at most once, guarded by a session flag.
        if (!s.screens.currentTestGraphNoticeShown) {
            s.screens.currentTestGraphNoticeShown = true;
            prompter.message(r.message);
        }
        return HistoryClick::Nothing;
    case results::MarkOutcome::Ignored:
        // Ignored returns Nothing with no message.
        break;
    }
    return HistoryClick::Nothing;
}

HistoryClick clearHistoryLog(Session& s, base::Prompter& prompter) {
    const int length = historyLengthOf(s);
    if (prompter.ask(Prompt{"Clear Out the History Log", results::clearHistoryQuestion(length),
                            Buttons::YesNo, Icon::Question, 2}) != Answer::Yes)
        return HistoryClick::Nothing;
    auto slots = historySlots(s);
    // Entries that survive the clear are reported only when there are any, but Changed is returned
    // either way.
    const int kept = results::clearHistory(slots, length);
    storeHistorySlots(s, slots);
    if (kept > 0) prompter.message(results::clearHistoryReport(kept), "History Update");
    return HistoryClick::Changed;
}

} // namespace lw::app
