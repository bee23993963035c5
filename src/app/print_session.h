// The printouts of the current session as page data: what the results report, the specs pages, the
// worksheet, the history printout and the Analysis Report take from the session. Screens and the command
// line share these, then draw the pages their own way.
#pragma once

#include <string>
#include <vector>

#include "results/analysis_report.h"
#include "results/printout.h"

namespace lw::app {

struct Session;

// The vehicle's name as the printed header shows it.
std::string printVehicleName(const Session& session);
// runInHistory: the run is the newest history entry (the run button's runs), so the entry before it is
// the last run; otherwise the newest entry is.
results::ReportData reportData(const Session& session, bool runInHistory = true);
std::vector<results::SpecSection> printedSpecs(const Session& session, bool worksheet);
results::HistoryPrintData historyPrintData(const Session& session);
results::AnalysisInput analysisInput(const Session& session);

} // namespace lw::app
