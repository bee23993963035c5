// Every example vehicle's run, bit for bit: the full run table (texts and the numbers behind them), the
// summary, the graph samples, edits and messages, against golden files made from a known-good build.
// Speed work on the run loop and the drivetrain models must leave every one of these bits as it was.
//
// To remake the golden files after an intended change of results:
//   LW_UPDATE_GOLDEN=1 ./build/tests/lw_core_tests --gtest_filter='RunGolden*'
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text_io.h"
#include "files/vehicle_file.h"
#include "sim/run_loop.h"
#include "support/test_support.h"

namespace lw::sim {
namespace {

// Exact text of a double: the shortest hex-float form, which reads back to the same bits.
std::string hex(double x) {
    // Sixty-four bytes is far more than the longest hex form of a double needs:
    // "-0x1.fffffffffffffp+1023" is 24 characters. So res.ptr marks the end of the text.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::hex);
    return std::string(buf, res.ptr);
}

// Each entry of a dump is one "key=value" line, so a mismatch can be reported as a single line.
void line(std::string& out, const std::string& key, const std::string& value) {
    out += key;
    out += '=';
    out += value;
    out += '\n';
}
void num(std::string& out, const std::string& key, double x) {
    line(out, key, hex(x));
}

// Writes every field of a run in a fixed order, passing each double through hex. A one-bit change
// in any number therefore changes the text, and two dumps can be compared line by line.
std::string dump(const RunResult& r) {
    std::string s;
    line(s, "code", std::to_string(r.code));
    line(s, "cancelled", r.cancelled ? "1" : "0");
    line(s, "trace.lastRow", std::to_string(r.trace.lastRow));
    for (int i = 0; i < kTraceRows; ++i) {
        const TraceRow& row = r.trace.rows[static_cast<size_t>(i)];
        // A row is skipped only if it is unwritten and lies past lastRow. With lastRow 40, an
        // unwritten row 41 is left out, but an unwritten row 12 is dumped with written=0.
        if (!row.written && i > r.trace.lastRow) continue;
        const std::string p = "row" + std::to_string(i);
        line(s, p + ".written", row.written ? "1" : "0");
        std::string texts, values;
        for (int c = 0; c < kTraceColumns; ++c) {
            // Each cell text gets a leading '|' and the line gets a closing one, so empty cells
            // still show: cells "a", "", "b" give "|a||b|".
            texts += "|" + row.text[static_cast<size_t>(c)];
            values += " " + hex(row.values[static_cast<size_t>(c)]);
        }
        line(s, p + ".text", texts + "|");
        line(s, p + ".values", values);
    }

    const RunSummary& m = r.summary;
    line(s, "resultCode", std::to_string(m.resultCode));
    line(s, "et", m.et);
    num(s, "etS", m.etS);
    num(s, "mph", m.mph);
    num(s, "trapSpeed", m.trapSpeedFtPerS);
    num(s, "trapEntrySpeed", m.trapEntrySpeedFtPerS);
    num(s, "finishSpeed", m.finishSpeedFtPerS);
    num(s, "sixtyFt", m.sixtyFtS);
    // Marks are keyed by their index, and the reached flag is written as "reached" or "-".
    for (size_t i = 0; i < m.marks.size(); ++i) {
        const MarkResult& k = m.marks[i];
        line(s, "mark" + std::to_string(i),
             hex(k.distanceFt) + " " + hex(k.timeS) + " " + hex(k.mph) + (k.reached ? " reached" : " -"));
    }
    line(s, "specialTimer",
         (m.hasSpecialTimer ? "1 " : "0 ") + hex(m.specialTimerS) + " " + m.specialTimerDefinition);
    num(s, "raceLength", m.raceLengthFt);
    num(s, "pressureAltitude", m.pressureAltitudeFt);
    num(s, "dryPressureAltitude", m.dryPressureAltitudeFt);
    num(s, "densityAltitude", m.densityAltitudeFt);
    num(s, "dryDensityAltitude", m.dryDensityAltitudeFt);
    num(s, "relativeAirDensity", m.relativeAirDensity);
    num(s, "correctionFactor", m.correctionFactor);
    num(s, "earlyRpm", m.earlyRpm);
    line(s, "minimumRpm", hex(m.minimumRpm) + " gear " + std::to_string(m.minimumRpmGear));
    num(s, "clutchSlip", m.totalClutchSlipS);
    num(s, "tireSpin", m.totalTireSpinS);
    num(s, "tractionLimited", m.totalTractionLimitedS);
    std::string shifts;
    // Shift durations are written in vector order on one line, each with a leading space.
    for (double d : m.shiftDurationS)
        shifts += " " + hex(d);
    line(s, "shiftDurations", shifts);
    num(s, "finishRpmForMatch", m.finishRpmForMatch);
    num(s, "launchRpm", m.launchRpm);
    line(s, "converter", m.converter ? "1" : "0");
    line(s, "weight", hex(m.weightLb) + " " + m.weightText);
    line(s, "peakHp", hex(m.peakHp) + " at " + hex(m.rpmAtPeakHp));
    line(s, "peakTorque", hex(m.peakTorque) + " at " + hex(m.rpmAtPeakTorque));
    num(s, "endRpm", m.endRpm);
    line(s, "graphSampleRate", std::to_string(m.graphSampleRate));
    line(s, "extraDecimals", m.extraDecimals ? "1" : "0");
    line(s, "clutchLimitStop", m.clutchLimitStop ? "1" : "0");
    line(s, "summaryLine", m.summaryLine);

    line(s, "samples.lastRow", std::to_string(r.samples.lastRow));
    // Every element of rows is dumped, not only those up to samples.lastRow.
    for (size_t i = 0; i < r.samples.rows.size(); ++i) {
        std::string values;
        for (double v : r.samples.rows[i])
            values += " " + hex(v);
        line(s, "sample" + std::to_string(i), values);
    }
    // Edits and messages are written in the order the run produced them. Each one repeats its key,
    // so their count shows as a count of lines.
    for (const SpecEdit& e : r.edits)
        line(s, "edit",
             std::to_string(e.cell) + " " + std::to_string(e.curveRow) + " " + std::to_string(e.curveColumn) +
                 " " + e.text);
    for (const RunMessage& msg : r.messages)
        line(s, "message", msg.title + " | " + msg.text);
    return s;
}

// One golden comparison: an example file name and the mode that sets up its RunContext in runCase.
struct Case {
    std::string vehicle;
    std::string mode; // default, fine (extra decimals), match (a match-search trial)
};

// Names starting with '.' are dropped, and the list is sorted so the cases come in the same order
// whatever the directory order. Each name is crossed with the three modes, so 8 files give 24
// cases.
std::vector<Case> cases() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(test::deliveredData() / "LWPFiles" / "EXAMPLES"))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<Case> out;
    for (const auto& n : names)
        for (const char* mode : {"default", "fine", "match"})
            out.push_back({n, mode});
    return out;
}

RunResult runCase(const Case& c) {
    auto bytes = base::readBytes(test::deliveredData() / "LWPFiles" / "EXAMPLES" / c.vehicle);
    // A failed read or a rejected parse is recorded with EXPECT, not ASSERT, so the run still goes
    // ahead on the content as default-constructed.
    EXPECT_TRUE(bytes) << c.vehicle;
    files::VehicleFileContent content;
    if (bytes) {
        EXPECT_NE(files::parseVehicleFile(*bytes, files::FileKind::Vehicle, false, content),
                  files::ParseStatus::Rejected);
    }
    RunContext ctx;
    // "fine" turns on extraDecimals and "match" makes the run a match-search trial. "default"
    // keeps the context as constructed.
    ctx.extraDecimals = c.mode == "fine";
    if (c.mode == "match") ctx.caller = CallerKind::MatchSearch;
    return runOnce(content.cells, content.curve, ctx);
}

// The text after the last newline becomes the last element, so a trailing newline adds no empty
// element: "a\nb\n" gives {"a", "b"}.
std::vector<std::string> splitLines(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < s.size()) {
        const size_t end = s.find('\n', start);
        out.push_back(s.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

TEST(RunGolden, EveryExampleRunMatchesItsGoldenFileBitForBit) {
    // Any value of the variable turns on updating, even an empty one.
    const bool update = std::getenv("LW_UPDATE_GOLDEN") != nullptr;
    const auto list = cases();
    // Needs at least 8 example files at 3 modes each, so an empty or wrong directory cannot pass
    // with no cases.
    ASSERT_GE(list.size(), 24u);
    for (const Case& c : list) {
        SCOPED_TRACE(c.vehicle + " " + c.mode);
        const std::string got = dump(runCase(c));
        const auto path = test::fixture("golden/" + c.vehicle + "." + c.mode + ".txt");
        // After writing, the test still reads the file back and compares it, so an updating run
        // passes only if the file reads back unchanged.
        if (update) test::writeText(path, got);
        // ASSERT ends the whole test at the first missing golden file, not only this case.
        ASSERT_TRUE(std::filesystem::exists(path)) << path << " (make it with LW_UPDATE_GOLDEN=1)";
        const std::string want = test::readText(path);
        if (got == want) continue;
        // Name the first line that differs, so a failure says which cell or value moved.
        const auto g = splitLines(got), w = splitLines(want);
        size_t i = 0;
        while (i < g.size() && i < w.size() && g[i] == w[i])
            ++i;
        ADD_FAILURE() << "first difference at line " << i + 1
                      << "\n  want: " << (i < w.size() ? w[i] : "<end>")
                      << "\n  got:  " << (i < g.size() ? g[i] : "<end>");
    }
}

// The dump itself must tell runs apart: a one-ulp change of any number shows.
TEST(RunGolden, DumpShowsAOneUlpChange) {
    // code is the finish row's index, so it must be positive to index the trace below.
    RunResult r = runCase({"V8AUTO", "default"});
    ASSERT_GT(r.code, 0);
    const std::string before = dump(r);
    double& v = r.trace.rows[static_cast<size_t>(r.code)].values[kColMph];
    // Moves the finish row's MPH one ulp upward, toward 1e9, for any value below that.
    v = std::nextafter(v, 1e9);
    EXPECT_NE(dump(r), before);
}

} // namespace
} // namespace lw::sim
