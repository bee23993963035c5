// Every delivered example vehicle runs, lands in the weight-to-power sanity band, and keeps the
// invariants every run must keep; one run is a pure function, alone or on several threads at once.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "app/run_driver.h"
#include "app/session.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "files/vehicle_file.h"
#include "sim/run_loop.h"
#include "sim/run_sanity.h"
#include "spec/spec_metadata.h"
#include "support/test_support.h"

namespace lw::sim {
namespace {

struct Example {
    std::string name;
    spec::SpecTable specs;
    spec::PowerCurveTable curve;
};

std::vector<Example> loadExamples() {
    std::vector<Example> out;
    const auto dir = test::deliveredData() / "LWPFiles" / "EXAMPLES";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
        auto bytes = base::readBytes(entry.path());
        if (!bytes) continue;
        files::VehicleFileContent content;
        EXPECT_EQ(files::parseVehicleFile(*bytes, files::FileKind::Vehicle, false, content),
                  files::ParseStatus::CurrentFormat)
            << entry.path();
        out.push_back({entry.path().filename().string(), content.cells, content.curve});
    }
    std::sort(out.begin(), out.end(), [](const Example& a, const Example& b) { return a.name < b.name; });
    return out;
}

// Everything a reader can see of a run, as one string.
std::string fingerprint(const RunResult& r) {
    std::string s = std::to_string(r.code) + "|" + r.summary.et + "|" + base::str(r.summary.mph) + "|" +
                    base::str(r.summary.sixtyFtS) + "|" + base::str(r.summary.minimumRpm) + "|";
    for (int row = 0; row <= r.trace.lastRow; ++row)
        for (const auto& cell : r.trace.rows[static_cast<size_t>(row)].text)
            s += cell + ",";
    for (int row = 0; row <= r.samples.lastRow && row < static_cast<int>(r.samples.rows.size()); ++row)
        for (double v : r.samples.rows[static_cast<size_t>(row)])
            s += base::str(v) + ",";
    return s;
}

TEST(ExampleVehicles, LibraryHoldsEightOrMoreRecognisableVehicles) {
    const auto examples = loadExamples();
    EXPECT_GE(examples.size(), 8u);
    bool converter = false, clutch = false, fwd = false, awd = false, bike = false, fullCurve = false,
         peaks = false;
    for (const auto& e : examples) {
        const double device = e.specs.value(2, 0);
        (device >= 3 && device <= 4 ? converter : clutch) = true;
        const double layout = e.specs.value(3, 6);
        fwd |= layout == 1;
        awd |= layout == 2;
        bike |= layout == 3;
        (e.specs.value(1, 0) == 2 ? fullCurve : peaks) = true;
    }
    EXPECT_TRUE(converter && clutch && fwd && awd && bike && fullCurve && peaks);
    // The working copy a first start loads is one of them.
    auto wc = base::readBytes(test::deliveredData() / "dpcurveh.kvn");
    ASSERT_TRUE(wc);
    EXPECT_EQ(wc->substr(0, 14), "LWP-KVN*2.00\r\n");
}

TEST(ExampleVehicles, NumbersLieWithinTheHelpFileLimits) {
    const auto examples = loadExamples();
    for (const auto& layout : spec::helpLayouts()) {
        auto lines = base::readLines(spec::helpFilePath(test::deliveredData(), layout.screen));
        ASSERT_TRUE(lines) << layout.fileName;
        const spec::ScreenMetadata meta = spec::parseHelpFile(*lines, layout);
        for (int s = layout.firstSpec; s <= layout.lastSpec; ++s) {
            const spec::SpecMeta& m = meta.at(s);
            if (m.maximum == 0 && m.minimum == 0) continue; // a text spec
            for (const auto& e : examples) {
                const std::string& text = e.specs.get(layout.menu, s);
                if (text.empty()) continue; // not used by this vehicle's choices
                // A motorcycle has no track: the menu disables that spec.
                if (layout.menu == 3 && s == 10 && e.specs.value(3, 6) == 3) continue;
                const float v = static_cast<float>(base::val(text));
                EXPECT_GE(v, m.minimum) << e.name << " " << layout.menu << ":" << s;
                EXPECT_LE(v, m.maximum) << e.name << " " << layout.menu << ":" << s;
            }
        }
    }
}

TEST(ExampleVehicles, EveryExampleRunsInsideTheSanityBandAndKeepsTheRunInvariants) {
    for (const auto& e : loadExamples()) {
        SCOPED_TRACE(e.name);
        for (bool extraDecimals : {false, true}) {
            RunContext ctx;
            ctx.extraDecimals = extraDecimals;
            const RunResult r = runOnce(e.specs, e.curve, ctx);
            ASSERT_GT(r.code, 1) << (r.messages.empty() ? "" : r.messages[0].text);
            const RunSummary& s = r.summary;

            const double w = e.specs.value(3, 0), hp = e.specs.value(1, 4);
            const double k = std::cbrt(w / hp);
            EXPECT_GE(s.etS, 0.9 * 5.8 * k);
            EXPECT_LE(s.etS, 1.1 * 6.3 * k);
            EXPECT_GE(s.mph, 0.9 * 225 / k);
            EXPECT_LE(s.mph, 1.1 * 234 / k);

            // The finish row sits where the result code points, exactly at the race length.
            const TraceRow& fin = r.trace.rows[static_cast<size_t>(r.code)];
            EXPECT_EQ(r.trace.lastRow, r.code);
            EXPECT_DOUBLE_EQ(fin.values[kColFeet], s.raceLengthFt);
            EXPECT_EQ(s.et, fin.text[kColTime]);
            EXPECT_EQ(s.et, base::fmt(s.etS, timePattern(extraDecimals)));
            for (int row = 2; row <= r.code; ++row)
                EXPECT_GE(r.trace.value(row, kColTime), r.trace.value(row - 1, kColTime)) << row;

            const auto marks = timeSlipMarks(r);
            ASSERT_EQ(marks.size(), 5u);
            for (size_t i = 1; i < marks.size(); ++i) {
                EXPECT_GT(marks[i].distanceFt, marks[i - 1].distanceFt);
                EXPECT_GT(marks[i].timeS, marks[i - 1].timeS);
            }
            EXPECT_DOUBLE_EQ(marks[0].timeS, s.sixtyFtS);
            EXPECT_TRUE(std::isfinite(s.mph) && std::isfinite(s.etS));
            EXPECT_EQ(fingerprint(runOnce(e.specs, e.curve, ctx)), fingerprint(r)) << "same bytes on repeat";
        }
    }
}

TEST(ExampleVehicles, ARunIsAPureFunctionAloneOrOnSeveralThreads) {
    const auto examples = loadExamples();
    ASSERT_FALSE(examples.empty());
    std::vector<std::string> serial;
    for (const auto& e : examples)
        serial.push_back(fingerprint(runOnce(e.specs, e.curve, RunContext{})));

    constexpr int kThreads = 8;
    std::vector<std::vector<std::string>> parallel(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread walks the examples from a different start so different vehicles overlap.
            for (size_t i = 0; i < examples.size(); ++i) {
                const auto& e = examples[(i + static_cast<size_t>(t)) % examples.size()];
                parallel[static_cast<size_t>(t)].push_back(
                    fingerprint(runOnce(e.specs, e.curve, RunContext{})));
            }
        });
    }
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        for (size_t i = 0; i < examples.size(); ++i)
            EXPECT_EQ(parallel[static_cast<size_t>(t)][i],
                      serial[(i + static_cast<size_t>(t)) % examples.size()])
                << "thread " << t << " " << examples[(i + static_cast<size_t>(t)) % examples.size()].name;
}

TEST(ExampleVehicles, AbsurdSpecsEndWithoutHanging) {
    const Example base = loadExamples().front();
    struct Case {
        int menu, spec;
        const char* text;
        bool finishes; // else it stops with its reason
    } cases[] = {
        {3, 0, "0", false},   // no weight: it never reaches the finish in the run's time
        {3, 14, "0", true},   // no drag
        {2, 12, "-3", false}, // a first gear that drives backwards
        {3, 1, "0", false},   // no axle ratio: no drive at all
        {4, 5, "0", true},    // a tire of no size runs on the smallest radius the run allows
        {3, 9, "0", true},    // no wheelbase
    };
    for (const auto& c : cases) {
        spec::SpecTable absurd = base.specs;
        absurd.set(c.menu, c.spec, c.text);
        absurd.set(3, 15, "0"); // with Cd 0 the lift ratios would be 0/0
        absurd.set(3, 16, "0");
        const RunResult r = runOnce(absurd, base.curve, RunContext{});
        SCOPED_TRACE(std::to_string(c.menu) + ":" + std::to_string(c.spec) + "=" + c.text);
        // Either a result a car can make, or a stop that says why: never a silent end, never a number that
        // is no number.
        EXPECT_EQ(r.finished(), c.finishes) << "code " << r.code;
        if (r.finished()) {
            EXPECT_TRUE(std::isfinite(r.summary.etS) && std::isfinite(r.summary.mph));
            EXPECT_GT(r.summary.etS, 0);
        } else {
            EXPECT_FALSE(r.cancelled);
            const std::string why = !r.messages.empty()               ? r.messages.front().text
                                    : silentEndMessage(r).has_value() ? silentEndMessage(r)->text
                                                                      : std::string();
            EXPECT_NE(why, "") << "code " << r.code;
        }
    }
}

} // namespace
} // namespace lw::sim
