#include "spec/power_curve_editor.h"

#include <algorithm>
#include <cmath>

#include "app/session.h"
#include "spec/catalogue.h"
#include "spec/example_links.h"
#include "spec/range_check.h"
#include "spec/spec_metadata.h"
#include "spec/text_number.h"

namespace lw::spec {

namespace {

constexpr char kCr = app::kCr;

std::string twoBreaks() {
    return std::string(2, kCr);
}

int listIndex(const std::string& cell) {
    if (trim(cell).empty()) return -1;
    return static_cast<int>(val(cell));
}

std::string indexText(int index) {
    return plain(static_cast<double>(index));
}

constexpr std::array<CellLimits, 3> kLimits{{{"RPM", 500, 30000}, {"Torque", 1, 6000}, {"HP", 1, 6000}}};

} // namespace

const CellLimits& cellLimits(int column) {
    return kLimits[static_cast<size_t>(std::clamp(column, 0, 2))];
}

std::string curveNumber(double x) {
    if (std::fabs(x) >= 100) return fmt(x, "####");
    // The pattern leaves a bare point on whole numbers ("90."); the cell shows the number without it.
    std::string s = fmt(x, "####.#");
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s.empty() ? "0" : s;
}

EngineEnabling engineEnabling(int m) {
    EngineEnabling e;
    e.peakTorque = m != 0 && m != 2;
    e.peakHp = m != 2;
    e.fullCurve = m == 2;
    return e;
}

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

std::string engineCaption(const std::string& engineFile) {
    return "Engine Specs   [ " + (engineFile.empty() ? std::string("Untitled") : engineFile) + " ]";
}

// ---- Prompts ----

app::Prompt cellLimitPrompt(int column, const std::string& value) {
    const CellLimits& l = cellLimits(column);
    return app::Prompt{"Warning",
                       std::string(l.name) + " = " + value + ".  This value must be between " +
                           str(l.minimum) + " and " + str(l.maximum) + " .",
                       app::Buttons::Ok, app::Icon::Warning, 1};
}

app::Prompt tableLinkPrompt(const std::string& exampleName) {
    return app::Prompt{"Change these Example Specs?",
                       "Changing this value means these specs no longer match:" + twoBreaks() + "    " +
                           exampleName + twoBreaks() + "Change this spec anyway?",
                       app::Buttons::YesNo, app::Icon::None, 2};
}

app::Prompt cleanUpPrompt() {
    return app::Prompt{"Clean Up Power Curve?",
                       "Do you want the program to 'clean up' the Engine Power Curve table?",
                       app::Buttons::YesNo, app::Icon::Question, 2};
}

app::InputPrompt scalePrompt(bool add) {
    const std::string what = add ? "What is the % increase in HP you want to add (from 0% to 40%) ?"
                                 : "What is the % reduction in HP you want to remove (from 0% to 40%) ?";
    return app::InputPrompt{
        add ? "% Increase in HP" : "% Reduction in HP",
        what + twoBreaks() +
            "If you are not sure of this feature, then you may want to click Cancel and save "
            "these engine settings so you can easily return to them before doing this.)",
        "0"};
}

app::Prompt clearPrompt(bool namedExample, const std::string& exampleName) {
    std::string text = "Erase all RPM, Torque and HP entries?";
    if (namedExample)
        text += twoBreaks() + "(Erasing the curve means these specs no longer match:  " + exampleName + ")";
    return app::Prompt{"Erase Power Curve", text, app::Buttons::YesNo, app::Icon::Question, 2};
}

app::Prompt newEnginePrompt() {
    return app::Prompt{"Erase All Specs", "Do you want to erase all these Engine specs?",
                       app::Buttons::YesNoCancel, app::Icon::Question, 2};
}

app::InputPrompt graphCommentPrompt(const std::string& previous) {
    return app::InputPrompt{"Graph Comment",
                            "Enter any comment you would like to have printed with the graph.", previous};
}

CurveLoadStep curveLoadStep(bool transferFileOpens, int startMode) {
    if (!transferFileOpens) return CurveLoadStep::AskStartEngineProgram;
    if (startMode == 1 || startMode == 2) return CurveLoadStep::ReadTransferFile;
    return CurveLoadStep::AskStartOrRead;
}

app::Prompt curveNotFoundPrompt() {
    return app::Prompt{"Power Curve Not Found",
                       "Power Curve from Motorvex was not found." + twoBreaks() +
                           "Do you want to start up the Motorvex to create a power curve?",
                       app::Buttons::YesNo, app::Icon::None, 2};
}

app::Prompt engineProgramNotRunningPrompt() {
    return app::Prompt{"Motorvex Not Running",
                       "An Motorvex program did not start up the Launchwise Pro, but there is a Power Curve "
                       "available for loading." +
                           twoBreaks() + "Do you want to start up the Motorvex to create a new Power Curve?" +
                           twoBreaks() +
                           "(If you answer No, the available Power Curve will be loaded.  Click on Cancel to "
                           "abort.)",
                       app::Buttons::YesNoCancel, app::Icon::None, 2};
}

std::optional<app::Prompt> engineProgramNotice(int startMode, int methodIndex, bool beginnerLevel) {
    if (startMode != 1) return std::nullopt;
    const std::string head = "A Power Curve is available from the Motorvex." + twoBreaks();
    if (methodIndex != kMethodFullCurve)
        return app::Prompt{"Motorvex Power Curve Available",
                           head +
                               "To load it, you must first select 'Specified Full Power Curve' for Method of "
                               "Describing Power Curve in the upper left section of this menu." +
                               twoBreaks() +
                               "Then click on the 'Load from Motorvex.' button in the right section.",
                           app::Buttons::Ok, app::Icon::None, 1};
    if (beginnerLevel)
        return app::Prompt{"Beginner Level Help",
                           head +
                               "To load it, click on the 'Load from Motorvex.' button in the right section.",
                           app::Buttons::Ok, app::Icon::None, 1};
    return std::nullopt;
}

// ---- Graph series ----

CurvePlot curvePlot(const CurveGrid& grid) {
    CurvePlot plot;
    // The closing point stands 100 RPM above the highest row that has power.
    int top = -1;
    for (int r = 0; r < kCurveRows; ++r) {
        const auto& row = grid[static_cast<size_t>(r)];
        if (spec::val(row[2]) > 0 &&
            (top < 0 || spec::val(row[0]) > spec::val(grid[static_cast<size_t>(top)][0])))
            top = r;
    }
    if (top < 0) return plot;
    const auto& t = grid[static_cast<size_t>(top)];
    const CurvePlotPoint closing{spec::val(t[0]) + 100, 0.67 * spec::val(t[1]), 0.67 * spec::val(t[2])};
    plot.axisEndRpm = closing.rpm;
    plot.points.push_back(closing);

    std::vector<CurvePlotPoint> rows;
    for (int r = 0; r < kCurveRows; ++r) {
        const auto& row = grid[static_cast<size_t>(r)];
        if (spec::val(row[0]) > 0) rows.push_back({spec::val(row[0]), spec::val(row[1]), spec::val(row[2])});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CurvePlotPoint& a, const CurvePlotPoint& b) { return a.rpm > b.rpm; });
    for (const CurvePlotPoint& p : rows)
        plot.points.push_back(p.torque == 0 ? closing : p);
    return plot;
}

TimeTrace throttleStopTrace(const SpecTable& specs) {
    TimeTrace tr;
    tr.yMax = 100;
    tr.points.emplace_back(0.0, 0.0);
    const int stops = static_cast<int>(specs.value(kThrottleStopCount));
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
    if (stops == 2) addStop(kStop2Start, kStop2Duration, kStop2PercentClosed);
    tr.points.emplace_back(kTraceEndSeconds, 0.0);
    return tr;
}

TimeTrace nitrousTrace(const SpecTable& specs) {
    TimeTrace tr;
    const int system = static_cast<int>(specs.value(kNitrousSystem));
    double top = 0;
    tr.points.emplace_back(0.0, 0.0);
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
    tr.yMax = top > 0 ? top * 1.1 : 100;
    return tr;
}

std::string engineDetailsLine(const SpecTable& specs) {
    std::string items;
    if (specs.value(kHoodScoopType) > 0) items += "Hood Scoop, ";
    if (specs.value(kThrottleStopCount) > 0) items += "Throttle Stop, ";
    if (specs.value(kNitrousSystem) > 0) items += "Timed Nitrous, ";
    if (items.empty()) return {};
    return "Engine Details:  Power adjusted during run by...  " + items.substr(0, items.size() - 2);
}

DetailsEnabling detailsEnabling(const SpecTable& specs) {
    DetailsEnabling d;
    for (int s = 15; s <= 37; ++s)
        d.spec[static_cast<size_t>(s)] = true;
    const int stops = static_cast<int>(specs.value(kThrottleStopCount));
    const int nitrous = static_cast<int>(specs.value(kNitrousSystem));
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
    for (int s = 28; s <= 37; ++s)
        d.spec[static_cast<size_t>(s)] = false;
    if (nitrous == 1) {
        for (int s = 28; s <= 31; ++s)
            d.spec[static_cast<size_t>(s)] = true;
    } else if (nitrous >= 2) {
        for (int k = 1; k <= std::min(nitrous, 4) - 1; ++k) {
            d.spec[static_cast<size_t>(31 + k)] = true;
            d.spec[static_cast<size_t>(34 + k)] = true;
        }
    }
    d.nitrousHeadings = nitrous >= 2;
    d.nitrousGraph = nitrous > 0;
    return d;
}

// ---- EngineEditor ----

EngineEditor::EngineEditor(app::Session& session, app::Prompter& prompter)
    : m_session(session), m_prompter(prompter) {}

void EngineEditor::load() {
    const SpecTable& t = m_session.specs;
    m_method = t.get(kEngineExampleName).empty() ? listIndex(t.get(kEngineMethod)) : kMethodNamedExample;
    for (int s = 1; s <= 5; ++s)
        m_boxes[static_cast<size_t>(s)] = t.get(kMenuEngine, s);
    m_rating = listIndex(t.get(kEngineRatingStandard));
    m_comment = m_session.current.engineComment;
    for (auto& row : m_grid)
        for (auto& c : row)
            c.clear();
    for (int r = 0; r < kCurveRows; ++r)
        for (int c = 0; c < 3; ++c)
            m_grid[static_cast<size_t>(r)][static_cast<size_t>(c)] = m_session.curveTable.cell(r, c);
}

void EngineEditor::store() {
    SpecTable& t = m_session.specs;
    t.set(kEngineMethod, indexText(m_method));
    for (int s = 1; s <= 5; ++s)
        t.set(kMenuEngine, s, m_boxes[static_cast<size_t>(s)]);
    t.set(kEngineRatingStandard, indexText(m_rating));
    m_session.current.engineComment = m_comment;
    for (int r = 0; r < kCurveRows; ++r)
        for (int c = 0; c < 3; ++c)
            m_session.curveTable.setCell(r, c, m_grid[static_cast<size_t>(r)][static_cast<size_t>(c)]);
}

int EngineEditor::effectiveMethod() const {
    if (m_method == kMethodNamedExample) return static_cast<int>(m_session.specs.value(kEngineExampleMethod));
    return m_method;
}

std::string EngineEditor::exampleName() const {
    return m_session.specs.get(kEngineExampleName);
}

std::string EngineEditor::caption() const {
    return engineCaption(m_session.current.engineFile);
}

void EngineEditor::breakLink() {
    m_session.specs.set(kEngineExampleName, "");
    m_session.specs.set(kEngineExampleMethod, "");
}

double EngineEditor::val(int row, int column) const {
    return spec::val(cell(row, column));
}

void EngineEditor::completeRow(int row, int column) {
    const double rpm = val(row, 0), tq = val(row, 1), hp = val(row, 2);
    switch (column) {
    case PowerCurveTable::kRpm:
        if (tq == 0 && hp != 0)
            setCellText(row, 1, curveNumber(hp * 5252 / rpm));
        else if (tq != 0)
            setCellText(row, 2, curveNumber(rpm * tq / 5252));
        break;
    case PowerCurveTable::kTorque:
        if (rpm != 0)
            setCellText(row, 2, curveNumber(rpm * tq / 5252));
        else if (hp != 0)
            setCellText(row, 0, curveNumber(hp * 5252 / tq));
        break;
    default:
        if (rpm != 0)
            setCellText(row, 1, curveNumber(hp * 5252 / rpm));
        else if (tq != 0)
            setCellText(row, 0, curveNumber(hp * 5252 / tq));
        break;
    }
}

CellEditResult EngineEditor::editCell(int row, int column, const std::string& t, const std::string& t0) {
    CellEditResult res;
    if (row < 0 || row >= kScreenCurveRows || column < 0 || column > 2) return res;
    setCellText(row, column, t);
    const bool tBlank = trim(t).empty();
    if (tBlank && trim(t0).empty()) return res;

    const double v = spec::val(t);
    const bool valueDiffers = tBlank != trim(t0).empty() || v != spec::val(t0);
    if (valueDiffers && !exampleName().empty() && m_session.specs.value(kEngineExampleMethod) != 0) {
        if (m_prompter.ask(tableLinkPrompt(exampleName())) != app::Answer::Yes) {
            setCellText(row, column, t0);
            res.accepted = false;
            return res;
        }
        const int own = static_cast<int>(m_session.specs.value(kEngineExampleMethod));
        breakLink();
        m_method = own;
    }

    if (tBlank) {
        setCellText(row, column, "");
        if (column != PowerCurveTable::kRpm) {
            setCellText(row, 1, "");
            setCellText(row, 2, "");
        }
        res.changed = valueDiffers;
        if (res.changed) m_session.specsChanged = true;
        return res;
    }

    double x = v;
    if (column == PowerCurveTable::kRpm || x > 100) x = roundHalfUp(x);
    setCellText(row, column, plain(x));
    const CellLimits& l = cellLimits(column);
    if (x < l.minimum || x > l.maximum) {
        m_prompter.ask(cellLimitPrompt(column, plain(x)));
        setCellText(row, column, t0);
        res.accepted = false;
        return res;
    }
    completeRow(row, column);
    res.changed = valueDiffers;
    if (res.changed) m_session.specsChanged = true;
    return res;
}

bool EngineEditor::changeMethod(int n) {
    const int p = m_method;
    const double own = m_session.specs.value(kEngineExampleMethod);
    if (n == kMethodPickExample) return false;
    if (n == kMethodNamedExample) return true; // only the program selects it
    if (n < 0 || n > 2) return true;
    if ((p == kMethodFullCurve || (p == kMethodNamedExample && own == 2)) && (n == 0 || n == 1)) {
        m_prompter.message(
            std::string("The") + (n == 1 ? " Torque and" : "") +
            " HP specs which will now be activated are not related to the Full Power Curve which "
            "will now be deactivated.  They are simply 'left over' from the last time these specs "
            "were set.");
    } else if (n == kMethodFullCurve &&
               (p == 0 || p == 1 || (p == kMethodNamedExample && (own == 0 || own == 1))) &&
               m_session.startMode != app::StartMode::Unattended) {
        m_prompter.message(
            "The Full Power Curve specs which will now be activated are not related to the Peak "
            "Torque and Peak HP specs which will now be deactivated.  They are simply 'left over' "
            "from the last time these specs were set.");
    }
    // Any user choice among the three methods leaves the example behind: its specs described it under
    // its own method only.
    breakLink();
    m_method = n;
    m_session.specsChanged = true;
    return true;
}

void EngineEditor::setNamedExample(const std::string& name, int exampleMethod) {
    m_session.specs.set(kEngineExampleName, name);
    m_session.specs.set(kEngineExampleMethod, indexText(exampleMethod));
    m_method = kMethodNamedExample;
    m_session.specsChanged = true;
}

bool EngineEditor::changeRating(int n) {
    if (n == m_rating) return true;
    if (!exampleName().empty()) {
        if (m_prompter.ask(linkQuestionPrompt(exampleName())) != app::Answer::Yes) return false;
        const int own = static_cast<int>(m_session.specs.value(kEngineExampleMethod));
        breakLink();
        m_method = own;
    }
    m_rating = n;
    m_session.specsChanged = true;
    return true;
}

bool EngineEditor::leaveBox(int spec, const std::string& entryText) {
    if (spec < 1 || spec > 5) return true;
    const ScreenMetadata meta = readScreenMetadata(m_session.programFolder, HelpScreen::GeneralEngine);
    const RangeCheckInput in = rangeInput(meta, spec, m_boxes[static_cast<size_t>(spec)], entryText, false,
                                          memberLinkState(m_session.specs, kMenuEngine, spec));
    const RangeEffect e = runRangeCheck(in, m_prompter, m_session.specs);
    m_boxes[static_cast<size_t>(spec)] = e.text;
    // The range check writes a link break into the table; keep the method list in step with it.
    if (e.linkBreak) m_method = e.linkBreak->fallbackItem;
    if (!e.refocus && spec::val(e.text) != spec::val(entryText)) m_session.specsChanged = true;
    return !e.refocus;
}

bool EngineEditor::scalePower(bool add) {
    std::string answer;
    for (;;) {
        answer = m_prompter.input(scalePrompt(add));
        if (answer.empty()) return false;
        const double i = Int(spec::val(answer));
        if (i >= 0 && i <= 40) break;
        m_prompter.message("The percent (%) must be between 0 and 40.  Try again.");
    }
    const double f = add ? 1 + spec::val(answer) / 100 : 1 - spec::val(answer) / 100;
    auto scaled = [f](const std::string& text) {
        const double x = spec::val(text);
        return x == 0 ? std::string() : curveNumber(f * x);
    };
    if (enabling().fullCurve) {
        for (int r = 0; r < kScreenCurveRows; ++r) {
            const std::string hp = scaled(cell(r, 2));
            setCellText(r, 2, hp);
            const double rpm = val(r, 0);
            setCellText(r, 1,
                        (rpm == 0 || hp.empty()) ? std::string() : curveNumber(spec::val(hp) * 5252 / rpm));
        }
    } else {
        if (enabling().peakTorque) setBox(2, scaled(box(2)));
        setBox(4, scaled(box(4)));
    }
    m_session.specsChanged = true;
    editCell(0, PowerCurveTable::kRpm, cell(0, 0), cell(0, 0));
    return true;
}

void EngineEditor::sortTable() {
    struct Row {
        std::array<std::string, 3> cells;
        double rpm;
        int index;
    };
    std::vector<Row> kept;
    for (int r = 0; r < kCurveRows; ++r) {
        const auto& row = m_grid[static_cast<size_t>(r)];
        if (spec::val(row[0]) != 0 && spec::val(row[1]) != 0 && spec::val(row[2]) != 0)
            kept.push_back({row, spec::val(row[0]), r});
    }
    std::sort(kept.begin(), kept.end(),
              [](const Row& a, const Row& b) { return a.rpm != b.rpm ? a.rpm < b.rpm : a.index > b.index; });
    for (int r = 0; r < kCurveRows; ++r)
        for (auto& c : m_grid[static_cast<size_t>(r)])
            c.clear();
    for (size_t i = 0; i < kept.size(); ++i)
        m_grid[i] = kept[i].cells;
    editCell(0, PowerCurveTable::kRpm, cell(0, 0), cell(0, 0));
}

bool EngineEditor::needsCleanUp() const {
    int lowest = -1;
    for (int r = kCurveRows - 1; r >= 0 && lowest < 0; --r)
        for (int c = 0; c < 3; ++c)
            if (!trim(cell(r, c)).empty()) lowest = r;
    for (int r = kCurveRows - 1; r >= 0; --r) {
        for (int c = 0; c < 3; ++c) {
            const bool blank = trim(cell(r, c)).empty();
            if (!blank && val(r, c) == 0) return true;
            if (r < lowest && (blank || val(r, c) == 0)) return true;
        }
        if (r < lowest && r > 0 && val(r, 0) < val(r - 1, 0)) return true;
    }
    return false;
}

void EngineEditor::closeBoxCleanUp() {
    if (!enabling().fullCurve || !needsCleanUp()) return;
    if (m_prompter.ask(cleanUpPrompt()) == app::Answer::Yes) sortTable();
}

bool EngineEditor::clearTable() {
    const bool named = m_method == kMethodNamedExample;
    if (m_prompter.ask(clearPrompt(named, exampleName())) != app::Answer::Yes) return false;
    if (named) {
        breakLink();
        m_method = kMethodFullCurve;
    }
    for (auto& row : m_grid)
        for (auto& c : row)
            c.clear();
    m_session.specsChanged = true;
    return true;
}

bool EngineEditor::newEngine() {
    if (m_prompter.ask(newEnginePrompt()) != app::Answer::Yes) return false;
    for (auto& row : m_grid)
        for (auto& c : row)
            c.clear();
    m_session.curveTable.clear();
    if (m_method == kMethodNamedExample)
        m_method = static_cast<int>(m_session.specs.value(kEngineExampleMethod));
    breakLink();
    m_comment.clear();
    for (int s = 1; s <= 5; ++s)
        m_boxes[static_cast<size_t>(s)].clear();
    m_rating = -1;
    SpecTable& t = m_session.specs;
    t.set(kEngineRatingStandard, "-1");
    for (int s = 1; s <= 5; ++s)
        t.set(kMenuEngine, s, "");
    for (int s = 15; s <= 37; ++s)
        t.set(kMenuEngine, s, isListSpec(kMenuEngine, s) ? "-1" : "");
    m_session.current.engineComment.clear();
    m_session.current.engineFile.clear();
    m_session.specsChanged = true;
    return true;
}

std::optional<app::Prompt> EngineEditor::impossibleRpmPrompt(int m, const std::string& rpmPeakTorque,
                                                             const std::string& rpmPeakHp) {
    if (m != 1 || spec::val(rpmPeakTorque) <= spec::val(rpmPeakHp)) return std::nullopt;
    return app::Prompt{
        "Impossible RPM Combination",
        "You have entered an 'RPM at Peak Torque' of " + rpmPeakTorque +
            " which is higher than the 'RPM at Peak HP' of " + rpmPeakHp +
            ".  This is an impossible combination since Peak HP must occur at a higher RPM than "
            "Peak Torque." +
            twoBreaks() + "You must either lower the 'RPM at Peak Torque' to less than " + rpmPeakHp +
            " or raise the 'RPM at Peak HP' to an RPM higher than " + rpmPeakTorque + ".",
        app::Buttons::Ok, app::Icon::None, 1};
}

bool EngineEditor::okCheck() {
    store();
    const auto p = impossibleRpmPrompt(effectiveMethod(), box(3), box(5));
    if (!p) return true;
    m_prompter.ask(*p);
    return false;
}

CurvePlot EngineEditor::plot() {
    CurvePlot p = curvePlot(m_grid);
    m_highestRpm = p.axisEndRpm > 0 ? p.axisEndRpm - 100 : 0;
    return p;
}

} // namespace lw::spec
