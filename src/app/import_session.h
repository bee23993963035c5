// Recording a data-logger run in the test history: the import's slot, its record and its graph file.
#pragma once

#include <string>

#include "app/run_driver.h"
#include "base/prompter.h"
#include "link/logger_import.h"

namespace lw::app {

struct Session;

struct LoggerImportOutcome {
    bool ok = false;
    std::string message; // what the user is told: the done text, or why nothing was imported
};

// Reads the logger file, checks the settings, stores them, and enters the run as the newest history slot
// with its graph samples. Nothing changes when the file can not be read or the settings refuse it.
// persistence defaults to the calculate driver's (the record beside the working copy's history).
LoggerImportOutcome importLoggerRun(Session& session, base::Prompter& prompter,
                                    const std::filesystem::path& file, const link::ImportSettings& settings,
                                    const CalcPersistence* persistence = nullptr);

} // namespace lw::app
