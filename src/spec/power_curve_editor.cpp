/*
 * Turns the engine screens' state into what they show, without touching any control: the limits
 * and format of power-curve cells, which controls each curve method enables, captions, the exact
 * texts of the screens' prompts, the step the Load command starts with, and the series the graphs
 * draw. Each function only reads its arguments (a curve grid, a SpecTable or plain values) and
 * returns a value, so a screen can call them in any order and redraw from the result. curvePlot
 * works on the grid's stored rows, while the two time traces and detailsEnabling read the Engine
 * Details specs from a SpecTable.
 */
#include "spec/power_curve_editor.h"

#include <algorithm>
#include <cmath>

#include "base/prompter.h"
#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/example_links.h"
#include "spec/range_check.h"
#include "spec/spec_metadata.h"

namespace lw::spec {

namespace {

constexpr char kCr = base::kCr;

// Two kCr characters put a blank line between paragraphs of a prompt text.
std::string twoBreaks() {
    return std::string(2, kCr);
}

// Indexed by column (RPM, torque, HP); cellLimits and cellLimitPrompt both read these bounds.
constexpr std::array<CellLimits, 3> kLimits{{{"RPM", 500, 30000}, {"Torque", 1, 6000}, {"HP", 1, 6000}}};

} // namespace

const CellLimits& cellLimits(int column) {
    // Out-of-range columns are clamped rather than rejected: column -1 gets the RPM limits and
    // column 5 the HP limits.
    return kLimits[static_cast<size_t>(std::clamp(column, 0, 2))];
}

std::string curveNumber(double x) {
    // From 100 up, and from -100 down, no decimal is kept, so 123.4 shows as "123"; below that one
    // decimal is kept, so 42.5 stays "42.5".
    if (std::fabs(x) >= 100) return base::fmt(x, "####");
    // The pattern leaves a bare point on whole numbers ("90."); the cell shows the number without it.
    std::string s = base::fmt(x, "####.#");
    if (!s.empty() && s.back() == '.') s.pop_back();
    // An empty format result is shown as "0".
    return s.empty() ? "0" : s;
}

// Method index to enabled groups: 0 enables peak HP only, 1 both peak torque and peak HP, 2 the
// full-curve controls alone, and any other value (3 or 4) the same peak torque and HP specs as 1.
EngineEnabling engineEnabling(int m) {
    EngineEnabling e;
    e.peakTorque = m != 0 && m != 2;
    e.peakHp = m != 2;
    e.fullCurve = m == 2;
    return e;
}

// Any column other than RPM and torque, including an out-of-range one, gets the HP help.
const char* cellHelpText(int column) {
    switch (column) {
    case PowerCurveTable::kRpm:
        return "Enter an RPM for the power curve where you have either torque or HP readings.";
    case PowerCurveTable::kTorque:
        return "Enter torque in ft lbs for the power curve.";
    default:
        return "Enter horsepower (HP) for the power curve.";
    }
}

namespace {

// The example's own name: a link made from the example library reads "Ex Curve: name" and the like; an
// older link holds the engine file's name alone.
std::string shownExampleName(const std::string& linkName) {
    // Only a trimmed name that starts with "Ex " and also holds ": " is cut, so "Ex Curve:  Big
    // Block " yields "Big Block"; any other name comes back trimmed but whole.
    const std::string name = base::trim(linkName);
    const size_t colon = name.find(": ");
    if (base::startsWith(name, "Ex ") && colon != std::string::npos) return base::trim(name.substr(colon + 2));
    return name;
}

} // namespace

// An empty engine file shows as "Untitled". The example part is added only when its shown name is
// non-empty and differs, ignoring case, from the trimmed engine file name, so an engine saved
// under the example's own name is not named twice.
std::string engineCaption(const std::string& engineFile, const std::string& exampleName) {
    std::string caption =
        "Engine Specs   [ " + (engineFile.empty() ? std::string("Untitled") : engineFile) + " ]";
    const std::string name = shownExampleName(exampleName);
    if (!name.empty() && !base::equalsIgnoreCase(name, base::trim(engineFile)))
        caption += "   Example:  " + name;
    return caption;
}

std::string namedExampleItem(const std::string& exampleName) {
    return "Example:  " + shownExampleName(exampleName);
}

// ---- Prompts ----

base::Prompt cellLimitPrompt(int column, const std::string& value) {
    // Uses the same clamped limits as cellLimits, so the message names one of the three columns
    // whatever column is passed.
    const CellLimits& l = cellLimits(column);
    return base::Prompt{"Warning",
                        std::string(l.name) + " = " + value + ".  This value must be between " +
                            base::str(l.minimum) + " and " + base::str(l.maximum) + " .",
                        base::Buttons::Ok, base::Icon::Warning, 1};
}

base::Prompt tableLinkPrompt(const std::string& exampleName) {
    return base::Prompt{"Change these Example Specs?",
                        "Changing this value means these specs no longer match:" + twoBreaks() + "    " +
                            exampleName + twoBreaks() + "Change this spec anyway?",
                        base::Buttons::YesNo, base::Icon::None, 2};
}

base::Prompt cleanUpPrompt() {
    return base::Prompt{"Clean Up Power Curve?",
                        "Do you want the program to 'clean up' the Engine Power Curve table?",
                        base::Buttons::YesNo, base::Icon::Question, 2};
}

// The reply box starts at "0", a change of zero percent.
base::InputPrompt scalePrompt(bool add) {
    const std::string what = add ? "What is the % increase in HP you want to add (from 0% to 40%) ?"
                                 : "What is the % reduction in HP you want to remove (from 0% to 40%) ?";
    return base::InputPrompt{
        add ? "% Increase in HP" : "% Reduction in HP",
        what + twoBreaks() +
            "If you are not sure of this feature, then you may want to click Cancel and save "
            "these engine settings so you can easily return to them before doing this.)",
        "0"};
}

base::Prompt clearPrompt(bool namedExample, const std::string& exampleName) {
    std::string text = "Erase all RPM, Torque and HP entries?";
    // The mismatch note is added only for a named example.
    if (namedExample)
        text += twoBreaks() + "(Erasing the curve means these specs no longer match:  " + exampleName + ")";
    return base::Prompt{"Erase Power Curve", text, base::Buttons::YesNo, base::Icon::Question, 2};
}

base::Prompt newEnginePrompt() {
    return base::Prompt{"Erase All Specs", "Do you want to erase all these Engine specs?",
                        base::Buttons::YesNoCancel, base::Icon::Question, 2};
}

base::InputPrompt graphCommentPrompt(const std::string& previous) {
    return base::InputPrompt{"Graph Comment",
                             "Enter any comment you would like to have printed with the graph.", previous};
}

// Without an openable transfer file the user is offered the engine program whatever the start
// mode; with one, start modes 1 and 2 read it at once and any other mode asks first.
CurveLoadStep curveLoadStep(bool transferFileOpens, int startMode) {
    if (!transferFileOpens) return CurveLoadStep::AskStartEngineProgram;
    if (startMode == 1 || startMode == 2) return CurveLoadStep::ReadTransferFile;
    return CurveLoadStep::AskStartOrRead;
}

base::Prompt curveNotFoundPrompt() {
    return base::Prompt{"Power Curve Not Found",
                        "Power Curve from Motorvex was not found." + twoBreaks() +
                            "Do you want to start up the Motorvex to create a power curve?",
                        base::Buttons::YesNo, base::Icon::None, 2};
}

base::Prompt engineProgramNotRunningPrompt() {
    return base::Prompt{
        "Motorvex Not Running",
        "An Motorvex program did not start up the Launchwise Pro, but there is a Power Curve "
        "available for loading." +
            twoBreaks() + "Do you want to start up the Motorvex to create a new Power Curve?" + twoBreaks() +
            "(If you answer No, the available Power Curve will be loaded.  Click on Cancel to "
            "abort.)",
        base::Buttons::YesNoCancel, base::Icon::None, 2};
}

std::optional<base::Prompt> engineProgramNotice(int startMode, int methodIndex, bool beginnerLevel) {
    // Only start mode 1 gets a notice. Away from the full-curve method the user is told to select
    // it first, because the Load button needs it; at the full curve only the beginner level gets
    // the loading hint, and otherwise nothing is shown.
    if (startMode != 1) return std::nullopt;
    const std::string head = "A Power Curve is available from the Motorvex." + twoBreaks();
    if (methodIndex != kMethodFullCurve)
        return base::Prompt{
            "Motorvex Power Curve Available",
            head +
                "To load it, you must first select 'Specified Full Power Curve' for Method of "
                "Describing Power Curve in the upper left section of this menu." +
                twoBreaks() + "Then click on the 'Load from Motorvex.' button in the right section.",
            base::Buttons::Ok, base::Icon::None, 1};
    if (beginnerLevel)
        return base::Prompt{"Beginner Level Help",
                            head +
                                "To load it, click on the 'Load from Motorvex.' button in the right section.",
                            base::Buttons::Ok, base::Icon::None, 1};
    return std::nullopt;
}

// ---- Graph series ----

CurvePlot curvePlot(const CurveGrid& grid) {
    CurvePlot plot;
    // The closing point stands 100 RPM above the highest row that has power.
    int top = -1;
    // Finds the row with power (HP above 0) that has the highest RPM; on equal RPM the earlier row
    // wins because the comparison is strict. Only the kCurveRows stored rows are scanned, never
    // the grid's hidden last row.
    for (int r = 0; r < kCurveRows; ++r) {
        const auto& row = grid[static_cast<size_t>(r)];
        if (base::val(row[2]) > 0 &&
            (top < 0 || base::val(row[0]) > base::val(grid[static_cast<size_t>(top)][0])))
            top = r;
    }
    // With no row that has power the plot stays empty, with closingRpm and axisEndRpm at 0.
    if (top < 0) return plot;
    const auto& t = grid[static_cast<size_t>(top)];
    // The closing point sits 100 RPM higher, at two thirds of that row's torque and HP: 6500 RPM,
    // 400 and 495 give 6600 RPM, 268 and 331.65.
    const CurvePlotPoint closing{base::val(t[0]) + 100, 0.67 * base::val(t[1]), 0.67 * base::val(t[2])};
    plot.closingRpm = closing.rpm;
    // The next 500 RPM past the closing point, with room for the line's end.
    plot.axisEndRpm = std::ceil((closing.rpm + 50) / 500) * 500;
    plot.points.push_back(closing);
    plot.extension = {{base::val(t[0]), base::val(t[1]), base::val(t[2])}, closing};

    // Every row with a positive RPM is plotted, even one without power.
    std::vector<CurvePlotPoint> rows;
    for (int r = 0; r < kCurveRows; ++r) {
        const auto& row = grid[static_cast<size_t>(r)];
        if (base::val(row[0]) > 0) rows.push_back({base::val(row[0]), base::val(row[1]), base::val(row[2])});
    }
    // A stable sort by falling RPM keeps rows with equal RPM in table order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CurvePlotPoint& a, const CurvePlotPoint& b) { return a.rpm > b.rpm; });
    for (const CurvePlotPoint& p : rows) {
        // A row without torque takes the closing point's place in points so the line still closes,
        // but it is left out of measured.
        plot.points.push_back(p.torque == 0 ? closing : p);
        if (p.torque != 0) plot.measured.push_back(p);
    }
    return plot;
}

TimeTrace throttleStopTrace(const SpecTable& specs) {
    TimeTrace tr;
    // The throttle trace plots percent closed on a fixed 0 to 100 scale.
    tr.yMax = 100;
    tr.points.emplace_back(0.0, 0.0);
    const int stops = base::wholeNumber(specs.value(kThrottleStopCount)).value_or(0);
    // Each stop adds four corners: at its start at 0, up to the percent closed, across to its end,
    // then back down to 0. Start and end are clamped to 0..20 s and a negative duration counts as
    // 0, so start 1.5 s, duration 0.5 s and 40% give (1.5,0), (1.5,40), (2,40), (2,0).
    auto addStop = [&](CellRef start, CellRef duration, CellRef closed) {
        const double s = std::clamp(specs.value(start), 0.0, kTraceEndSeconds);
        const double e = std::clamp(s + std::max(0.0, specs.value(duration)), 0.0, kTraceEndSeconds);
        const double p = std::clamp(specs.value(closed), 0.0, 100.0);
        // A stop that starts before the previous one ended begins where that one left off.
        const double from = std::max(s, tr.points.back().first);
        tr.points.emplace_back(from, 0.0);
        tr.points.emplace_back(from, p);
        tr.points.emplace_back(std::max(from, e), p);
        tr.points.emplace_back(std::max(from, e), 0.0);
    };
    if (stops >= 1) addStop(kStop1Start, kStop1Duration, kStop1PercentClosed);
    // The second stop is drawn only when the count is exactly 2.
    if (stops == 2) addStop(kStop2Start, kStop2Duration, kStop2PercentClosed);
    tr.points.emplace_back(kTraceEndSeconds, 0.0);
    return tr;
}

TimeTrace nitrousTrace(const SpecTable& specs) {
    TimeTrace tr;
    const int system = base::wholeNumber(specs.value(kNitrousSystem)).value_or(0);
    double top = 0;
    tr.points.emplace_back(0.0, 0.0);
    // System 1 is a ramp: zero until the start time, then a straight line from the start HP to the
    // end HP, held to 20 s; the end time is clamped so it is never before the start.
    if (system == 1) {
        const double t0 = std::clamp(specs.value(kNitrousRampStartTime), 0.0, kTraceEndSeconds);
        const double t1 = std::clamp(specs.value(kNitrousRampEndTime), t0, kTraceEndSeconds);
        const double h0 = specs.value(kNitrousRampStartHp);
        const double h1 = specs.value(kNitrousRampEndHp);
        top = std::max(h0, h1);
        tr.points.emplace_back(t0, 0.0);
        tr.points.emplace_back(t0, h0);
        tr.points.emplace_back(t1, h1);
        tr.points.emplace_back(kTraceEndSeconds, h1);
    } else if (system >= 2 && system <= 4) {
        double level = 0;
        double previousStart = -1;
        // Systems 2 to 4 have system minus 1 stages, and each one steps from the current level to
        // its HP at its start time. A stage that starts no later than the last drawn stage is
        // skipped, yet its HP still counts toward top.
        for (int k = 1; k <= system - 1; ++k) {
            const double start = specs.value(nitrousStageStart(k));
            const double hp = specs.value(nitrousStageHp(k));
            top = std::max(top, hp);
            if (k > 1 && start <= previousStart) continue;
            previousStart = start;
            const double t = std::clamp(start, 0.0, kTraceEndSeconds);
            tr.points.emplace_back(t, level);
            tr.points.emplace_back(t, hp);
            level = hp;
        }
        tr.points.emplace_back(kTraceEndSeconds, level);
    } else {
        tr.points.emplace_back(kTraceEndSeconds, 0.0);
    }
    // Ten percent headroom over the highest HP, so 150 gives 165; with no positive HP the scale
    // stays at 100.
    tr.yMax = top > 0 ? top * 1.1 : 100;
    return tr;
}

std::string engineDetailsLine(const SpecTable& specs) {
    std::string items;
    if (specs.value(kHoodScoopType) > 0) items += "Hood Scoop, ";
    if (specs.value(kThrottleStopCount) > 0) items += "Throttle Stop, ";
    if (specs.value(kNitrousSystem) > 0) items += "Timed Nitrous, ";
    if (items.empty()) return {};
    // The substring drops the trailing ", " after the last item.
    return "Engine Details:  Power adjusted during run by...  " + items.substr(0, items.size() - 2);
}

DetailsEnabling detailsEnabling(const SpecTable& specs) {
    DetailsEnabling d;
    // Every spec from 15 to 37 starts enabled and the conditional ones are overridden below; 15,
    // 17, 19 and 27 stay on.
    for (int s = 15; s <= 37; ++s)
        d.spec[static_cast<size_t>(s)] = true;
    const int stops = base::wholeNumber(specs.value(kThrottleStopCount)).value_or(0);
    const int nitrous = base::wholeNumber(specs.value(kNitrousSystem)).value_or(0);
    d.spec[16] = specs.value(kHoodScoopType) > 0;
    d.spec[18] = specs.value(kEngineInertiaChoice) > 0;
    d.spec[20] = stops > 0;
    d.firstStopColumn = stops > 0;
    d.secondStopColumn = stops == 2;
    for (int s = 21; s <= 23; ++s)
        d.spec[static_cast<size_t>(s)] = d.firstStopColumn;
    for (int s = 24; s <= 26; ++s)
        d.spec[static_cast<size_t>(s)] = d.secondStopColumn;
    d.throttleGraph = stops > 0;
    // The nitrous specs are all turned off first, so only the branches below turn any of them on.
    for (int s = 28; s <= 37; ++s)
        d.spec[static_cast<size_t>(s)] = false;
    if (nitrous == 1) {
        for (int s = 28; s <= 31; ++s)
            d.spec[static_cast<size_t>(s)] = true;
    } else if (nitrous >= 2) {
        // Stage k enables specs 31+k and 34+k, with at most 3 stages: system 3 enables 32, 33, 35
        // and 36.
        for (int k = 1; k <= std::min(nitrous, 4) - 1; ++k) {
            d.spec[static_cast<size_t>(31 + k)] = true;
            d.spec[static_cast<size_t>(34 + k)] = true;
        }
    }
    d.nitrousHeadings = nitrous >= 2;
    d.nitrousGraph = nitrous > 0;
    return d;
}

} // namespace lw::spec
