// The result file of an unattended run (\LapDtOut.txt): one value per line for the program that started
// the run, written on success and, with zeros, when the input checks refused the run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sim/run_results.h"

namespace lw::results {

struct BatchRefusal {
    double densityAltitudeFt = 0;
    double dryDensityAltitudeFt = 0;
    std::string weightText; // Body/Axle spec 0 as written
};

// The eleven values of a finished run: ET, MPH, 60 ft, the two density altitudes, race length, weight,
// the finish row's gear, launch device (0 clutch, 1 converter), vehicle file name, message log.
std::vector<std::string> batchLinesForRun(const sim::RunResult& run, const std::string& vehicleFileName,
                                          const std::string& messageLog);
// The same eleven lines for a refused run, with "0" where no run produced a value.
std::vector<std::string> batchLinesForRefusal(const BatchRefusal& refusal, const std::string& vehicleFileName,
                                              const std::string& messageLog);

std::filesystem::path batchFilePath(const std::filesystem::path& programFolder);
// Writes the lines (CR LF); the message log's own line breaks stay single CRs inside its line. A failure
// leaves the run's result as it is and is only returned.
[[nodiscard]] bool writeBatchFile(const std::filesystem::path& programFolder,
                                  const std::vector<std::string>& lines);

} // namespace lw::results
