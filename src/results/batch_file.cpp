/*
 * Builds and writes the result file of an unattended run, one value per line, always eleven lines
 * in the same order. A finished run takes its values from the run summary and the trace; a refused
 * run keeps the density altitudes, weight text, file name and message log and puts "0" in every
 * other place. writeBatchFile joins the lines with CR LF and writes them atomically to
 * LapDtOut.txt, resolved under the program folder.
 */
#include "results/batch_file.h"

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"

namespace lw::results {

using base::fmt;

std::vector<std::string> batchLinesForRun(const sim::RunResult& run, const std::string& vehicleFileName,
                                          const std::string& messageLog) {
    const sim::RunSummary& s = run.summary;
    // The gear is read from row run.code when that is positive, otherwise from the trace's last
    // row.
    const int last = run.code > 0 ? run.code : run.trace.lastRow;
    // ET is passed as the summary's own text; the other numbers are formatted here, and the 60 ft
    // time uses the summary's extra-decimals pattern.
    return {s.et,
            fmt(s.mph, "######.00"),
            fmt(s.sixtyFtS, sim::shortTimePattern(s.extraDecimals)),
            fmt(s.densityAltitudeFt, "#####0"),
            fmt(s.dryDensityAltitudeFt, "#####0"),
            fmt(s.raceLengthFt, "#####0"),
            s.weightText,
            run.trace.cell(last, sim::kColGear),
            fmt(s.converter ? 1.0 : 0.0, "#####0"),
            vehicleFileName,
            messageLog};
}

std::vector<std::string> batchLinesForRefusal(const BatchRefusal& r, const std::string& vehicleFileName,
                                              const std::string& messageLog) {
    return {"0",
            "0",
            "0",
            fmt(r.densityAltitudeFt, "#####0"),
            fmt(r.dryDensityAltitudeFt, "#####0"),
            "0",
            r.weightText,
            "0",
            "0",
            vehicleFileName,
            messageLog};
}

std::filesystem::path batchFilePath(const std::filesystem::path& programFolder) {
    return base::resolve(programFolder, "\\LapDtOut.txt");
}

bool writeBatchFile(const std::filesystem::path& programFolder, const std::vector<std::string>& lines) {
    return base::writeFileAtomic(batchFilePath(programFolder), base::joinCrLf(lines));
}

} // namespace lw::results
