// What the history screen's clicks do to the session: retrieve an entry's specs as the current vehicle,
// rename an entry, edit its graph title, set its marks and clear the log. The log is the one the
// configuration holds; every action reads it from there and writes it back.
#pragma once

#include <vector>

#include "base/prompter.h"
#include "results/history_log.h"

namespace lw::app {

struct Session;

std::vector<results::HistoryEntry> historySlots(const Session& session);
void storeHistorySlots(Session& session, const std::vector<results::HistoryEntry>& slots);
int historyLengthOf(const Session& session);

enum class HistoryClick { Nothing, Changed, Retrieved };

// A click on an entry's title. From the graph screen specs cannot come back; otherwise the user chooses
// between retrieving the specs and renaming the entry.
HistoryClick clickHistoryTitle(Session& session, base::Prompter& prompter, int slot, bool fromGraph);
// Retrieves the entry's specs (after the record check and the offer to save unsaved changes).
HistoryClick retrieveHistoryEntry(Session& session, base::Prompter& prompter, int slot);
HistoryClick editHistoryGraphTitle(Session& session, base::Prompter& prompter, int slot);
// A click in the Graph? (graph true) or Save? column.
HistoryClick clickHistoryMark(Session& session, base::Prompter& prompter, int slot, bool graph);
HistoryClick clearHistoryLog(Session& session, base::Prompter& prompter);

} // namespace lw::app
