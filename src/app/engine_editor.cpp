/*
 * Implements the General Engine Specs screen's editing model. load copies the session's specs,
 * comment and curve rows into the editor's fields, the commands change those fields while asking
 * questions through the prompter, and store writes them back. Some commands also write the session
 * at once: the hidden example name and method cells, specsChanged and, on File New, the curve
 * table and engine file. A named example ties the method to that example's own method. Changing a
 * linked value asks first, then breaks the link and falls back to the example's own method.
 */
#include "app/engine_editor.h"

#include <algorithm>
#include <cmath>

#include "app/session.h"
#include "base/prompter.h"
#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/example_links.h"
#include "spec/range_check.h"
#include "spec/spec_metadata.h"

namespace lw::app {

namespace {

std::string twoBreaks() {
    return std::string(2, base::kCr);
}

// The item a list cell picks; -1 for none (an empty cell, or a value no list has).
int listIndex(double value) {
    return base::wholeNumber(value).value_or(-1);
}
int listIndex(const std::string& cell) {
    // A blank cell is tested before parsing, so it reads as "none" rather than as item 0.
    if (base::trim(cell).empty()) return -1;
    return listIndex(base::val(cell));
}

std::string indexText(int index) {
    return base::plain(static_cast<double>(index));
}

} // namespace

EngineEditor::EngineEditor(app::Session& session, base::Prompter& prompter)
    : m_session(session), m_prompter(prompter) {}

void EngineEditor::load() {
    const spec::SpecTable& t = m_session.specs;
    // A non-empty example name selects the named-example item, whatever the method cell holds.
    m_method = t.get(spec::kEngineExampleName).empty() ? listIndex(t.get(spec::kEngineMethod))
                                                       : spec::kMethodNamedExample;
    // Slot 0 of m_boxes is never used; specs 1..5 map to slots 1..5.
    for (int s = 1; s <= 5; ++s)
        m_boxes[static_cast<size_t>(s)] = t.get(spec::kMenuEngine, s);
    m_rating = listIndex(t.get(spec::kEngineRatingStandard));
    m_comment = m_session.current.engineComment;
    // The grid is cleared first, so any cell not copied below is empty.
    for (auto& row : m_grid)
        for (auto& c : row)
            c.clear();
    for (int r = 0; r < spec::kCurveRows; ++r)
        for (int c = 0; c < 3; ++c)
            m_grid[static_cast<size_t>(r)][static_cast<size_t>(c)] = m_session.curveTable.cell(r, c);
}

void EngineEditor::store() {
    spec::SpecTable& t = m_session.specs;
    t.set(spec::kEngineMethod, indexText(m_method));
    for (int s = 1; s <= 5; ++s)
        t.set(spec::kMenuEngine, s, m_boxes[static_cast<size_t>(s)]);
    t.set(spec::kEngineRatingStandard, indexText(m_rating));
    m_session.current.engineComment = m_comment;
    for (int r = 0; r < spec::kCurveRows; ++r)
        for (int c = 0; c < 3; ++c)
            m_session.curveTable.setCell(r, c, m_grid[static_cast<size_t>(r)][static_cast<size_t>(c)]);
}

int EngineEditor::effectiveMethod() const {
    // A named example reports the example's own method, so enabling() follows that method.
    if (m_method == spec::kMethodNamedExample)
        return listIndex(m_session.specs.value(spec::kEngineExampleMethod));
    return m_method;
}

std::string EngineEditor::exampleName() const {
    return m_session.specs.get(spec::kEngineExampleName);
}

std::string EngineEditor::caption() const {
    return spec::engineCaption(m_session.current.engineFile, exampleName());
}

// Only the session cells are cleared here; each caller sets m_method itself afterwards.
void EngineEditor::breakLink() {
    m_session.specs.set(spec::kEngineExampleName, "");
    m_session.specs.set(spec::kEngineExampleMethod, "");
}

double EngineEditor::val(int row, int column) const {
    return base::val(cell(row, column));
}

void EngineEditor::completeRow(int row, int column) {
    // The curve rows keep HP = RPM * torque / 5252; for example, 6000 RPM and 500 torque give
    // about 571.4 HP. An edited RPM fills torque from HP only when torque is 0 and HP is not.
    // Otherwise it refills HP from torque. An edited torque or HP fills the other from RPM when
    // RPM is set, or else fills RPM.
    const double rpm = val(row, 0), tq = val(row, 1), hp = val(row, 2);
    switch (column) {
    case spec::PowerCurveTable::kRpm:
        if (tq == 0 && hp != 0)
            setCellText(row, 1, spec::curveNumber(hp * 5252 / rpm));
        else if (tq != 0)
            setCellText(row, 2, spec::curveNumber(rpm * tq / 5252));
        break;
    case spec::PowerCurveTable::kTorque:
        if (rpm != 0)
            setCellText(row, 2, spec::curveNumber(rpm * tq / 5252));
        else if (hp != 0)
            setCellText(row, 0, spec::curveNumber(hp * 5252 / tq));
        break;
    default:
        if (rpm != 0)
            setCellText(row, 1, spec::curveNumber(hp * 5252 / rpm));
        else if (tq != 0)
            setCellText(row, 0, spec::curveNumber(hp * 5252 / tq));
        break;
    }
}

spec::CellEditResult EngineEditor::editCell(int row, int column, const std::string& t,
                                            const std::string& t0) {
    spec::CellEditResult res;
    // Cells outside the screen's rows or the three columns are ignored, and the default result is
    // returned.
    if (row < 0 || row >= spec::kScreenCurveRows || column < 0 || column > 2) return res;
    setCellText(row, column, t);
    const bool tBlank = base::trim(t).empty();
    if (tBlank && base::trim(t0).empty()) return res;

    const double v = base::val(t);
    // Blankness changing, or the number changing, counts as a change; "5" and "5.0" count as the
    // same.
    const bool valueDiffers = tBlank != base::trim(t0).empty() || v != base::val(t0);
    // The link question is asked only when the example's own method is not 0. On No, the old text
    // is restored and the edit is refused.
    if (valueDiffers && !exampleName().empty() && m_session.specs.value(spec::kEngineExampleMethod) != 0) {
        if (m_prompter.ask(spec::tableLinkPrompt(exampleName())) != base::Answer::Yes) {
            setCellText(row, column, t0);
            res.accepted = false;
            return res;
        }
        const int own = listIndex(m_session.specs.value(spec::kEngineExampleMethod));
        breakLink();
        m_method = own;
    }

    if (tBlank) {
        setCellText(row, column, "");
        // Blanking torque or HP clears both in that row, but blanking RPM clears only RPM.
        if (column != spec::PowerCurveTable::kRpm) {
            setCellText(row, 1, "");
            setCellText(row, 2, "");
        }
        res.changed = valueDiffers;
        if (res.changed) m_session.specsChanged = true;
        return res;
    }

    double x = v;
    // RPM is always rounded half up, other values only above 100: torque 450.6 becomes 451, while
    // 85.4 stays as typed.
    if (column == spec::PowerCurveTable::kRpm || x > 100) x = base::roundHalfUp(x);
    setCellText(row, column, base::plain(x));
    const spec::CellLimits& l = spec::cellLimits(column);
    // An out-of-limit value is shown in the message, then replaced by t0, so it never stays in the
    // grid.
    if (x < l.minimum || x > l.maximum) {
        m_prompter.ask(spec::cellLimitPrompt(column, base::plain(x)));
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
    const double own = m_session.specs.value(spec::kEngineExampleMethod);
    // Item 3 returns false without any change, so the caller can open the chooser.
    if (n == spec::kMethodPickExample) return false;
    if (n == spec::kMethodNamedExample) return true; // only the program selects it
    if (n < 0 || n > 2) return true;
    // The warning about leaving the full curve is shown in every start mode. The warning about
    // moving to the full curve is skipped when the session is unattended.
    if ((p == spec::kMethodFullCurve || (p == spec::kMethodNamedExample && own == 2)) && (n == 0 || n == 1)) {
        m_prompter.message(
            std::string("The") + (n == 1 ? " Torque and" : "") +
            " HP specs which will now be activated are not related to the Full Power Curve which "
            "will now be deactivated.  They are simply 'left over' from the last time these specs "
            "were set.");
    } else if (n == spec::kMethodFullCurve &&
               (p == 0 || p == 1 || (p == spec::kMethodNamedExample && (own == 0 || own == 1))) &&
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
    m_session.specs.set(spec::kEngineExampleName, name);
    m_session.specs.set(spec::kEngineExampleMethod, indexText(exampleMethod));
    m_method = spec::kMethodNamedExample;
    m_session.specsChanged = true;
}

bool EngineEditor::changeRating(int n) {
    if (n == m_rating) return true;
    if (!exampleName().empty()) {
        // On No, the link and the previous rating both stay.
        if (m_prompter.ask(spec::linkQuestionPrompt(exampleName())) != base::Answer::Yes) return false;
        const int own = listIndex(m_session.specs.value(spec::kEngineExampleMethod));
        breakLink();
        m_method = own;
    }
    m_rating = n;
    m_session.specsChanged = true;
    return true;
}

bool EngineEditor::leaveBox(int box, const std::string& entryText) {
    if (box < 1 || box > 5) return true;
    // The help file's limits are read again each time a box is left.
    const spec::ScreenMetadata meta =
        spec::readScreenMetadata(m_session.programFolder, spec::HelpScreen::GeneralEngine);
    const spec::RangeCheckInput in =
        spec::rangeInput(meta, box, m_boxes[static_cast<size_t>(box)], entryText, false,
                         spec::memberLinkState(m_session.specs, spec::kMenuEngine, box));
    const spec::RangeEffect e = spec::runRangeCheck(in, m_prompter, m_session.specs);
    m_boxes[static_cast<size_t>(box)] = e.text;
    // The range check writes a link break into the table; keep the method list in step with it.
    if (e.linkBreak) m_method = e.linkBreak->fallbackItem;
    // The changed flag is set only when the box keeps its new text and its number differs from
    // what was typed.
    if (!e.refocus && base::val(e.text) != base::val(entryText)) m_session.specsChanged = true;
    return !e.refocus;
}

bool EngineEditor::scalePower(bool add) {
    std::string answer;
    // The loop repeats until the whole part of the answer lies in 0..40. An empty answer cancels.
    // The factor below uses the typed value itself.
    for (;;) {
        answer = m_prompter.input(spec::scalePrompt(add));
        if (answer.empty()) return false;
        const double i = base::Int(base::val(answer));
        if (i >= 0 && i <= 40) break;
        m_prompter.message("The percent (%) must be between 0 and 40.  Try again.");
    }
    // For example, Add 10 gives 1.1, so 500 HP becomes 550.
    const double f = add ? 1 + base::val(answer) / 100 : 1 - base::val(answer) / 100;
    auto scaled = [f](const std::string& text) {
        const double x = base::val(text);
        // Zero or blank values stay blank instead of becoming 0.
        return x == 0 ? std::string() : spec::curveNumber(f * x);
    };
    // On the full curve, HP is scaled and torque is recomputed from HP and RPM, and a row with no
    // RPM or no HP gets blank torque. Otherwise, peak HP (box 4) is always scaled and peak torque
    // (box 2) only when it is enabled.
    if (enabling().fullCurve) {
        for (int r = 0; r < spec::kScreenCurveRows; ++r) {
            const std::string hp = scaled(cell(r, 2));
            setCellText(r, 2, hp);
            const double rpm = val(r, 0);
            setCellText(r, 1,
                        (rpm == 0 || hp.empty()) ? std::string()
                                                 : spec::curveNumber(base::val(hp) * 5252 / rpm));
        }
    } else {
        if (enabling().peakTorque) setBox(2, scaled(box(2)));
        setBox(4, scaled(box(4)));
    }
    m_session.specsChanged = true;
    // Passing row 0's RPM as both new and old text re-runs its rounding, limit check and
    // completion. Because the value is unchanged, no link question is asked.
    editCell(0, spec::PowerCurveTable::kRpm, cell(0, 0), cell(0, 0));
    return true;
}

void EngineEditor::sortTable() {
    struct Row {
        std::array<std::string, 3> cells;
        double rpm;
        int index;
    };
    std::vector<Row> kept;
    for (int r = 0; r < spec::kCurveRows; ++r) {
        const auto& row = m_grid[static_cast<size_t>(r)];
        // Rows with any blank or zero value are dropped by the sort.
        if (base::val(row[0]) != 0 && base::val(row[1]) != 0 && base::val(row[2]) != 0)
            kept.push_back({row, base::val(row[0]), r});
    }
    std::sort(kept.begin(), kept.end(),
              [](const Row& a, const Row& b) { return a.rpm != b.rpm ? a.rpm < b.rpm : a.index > b.index; });
    for (int r = 0; r < spec::kCurveRows; ++r)
        for (auto& c : m_grid[static_cast<size_t>(r)])
            c.clear();
    // The kept rows are packed from row 0 upwards, and the rest stay empty.
    for (size_t i = 0; i < kept.size(); ++i)
        m_grid[i] = kept[i].cells;
    editCell(0, spec::PowerCurveTable::kRpm, cell(0, 0), cell(0, 0));
}

bool EngineEditor::needsCleanUp() const {
    int lowest = -1;
    // lowest is the last row holding any text, or -1 when the grid is empty.
    for (int r = spec::kCurveRows - 1; r >= 0 && lowest < 0; --r)
        for (int c = 0; c < 3; ++c)
            if (!base::trim(cell(r, c)).empty()) lowest = r;
    for (int r = spec::kCurveRows - 1; r >= 0; --r) {
        for (int c = 0; c < 3; ++c) {
            const bool blank = base::trim(cell(r, c)).empty();
            // Clean-up is needed for a non-blank zero anywhere, a blank or zero cell above the
            // last used row, or RPM falling from one row to the next above it. For example, rows 0
            // and 2 filled with row 1 blank need clean-up.
            if (!blank && val(r, c) == 0) return true;
            if (r < lowest && (blank || val(r, c) == 0)) return true;
        }
        if (r < lowest && r > 0 && val(r, 0) < val(r - 1, 0)) return true;
    }
    return false;
}

void EngineEditor::closeBoxCleanUp() {
    if (!enabling().fullCurve || !needsCleanUp()) return;
    if (m_prompter.ask(spec::cleanUpPrompt()) == base::Answer::Yes) sortTable();
}

bool EngineEditor::clearTable() {
    // Clearing a named example's table breaks the link and leaves the full-curve method selected.
    const bool named = m_method == spec::kMethodNamedExample;
    if (m_prompter.ask(spec::clearPrompt(named, exampleName())) != base::Answer::Yes) return false;
    if (named) {
        breakLink();
        m_method = spec::kMethodFullCurve;
    }
    for (auto& row : m_grid)
        for (auto& c : row)
            c.clear();
    m_session.specsChanged = true;
    return true;
}

bool EngineEditor::newEngine() {
    if (m_prompter.ask(spec::newEnginePrompt()) != base::Answer::Yes) return false;
    for (auto& row : m_grid)
        for (auto& c : row)
            c.clear();
    // The session's curve table is cleared at once, not only at store().
    m_session.curveTable.clear();
    // The fallback method is read before breakLink clears the cell that holds it.
    if (m_method == spec::kMethodNamedExample)
        m_method = listIndex(m_session.specs.value(spec::kEngineExampleMethod));
    breakLink();
    m_comment.clear();
    for (int s = 1; s <= 5; ++s)
        m_boxes[static_cast<size_t>(s)].clear();
    m_rating = -1;
    spec::SpecTable& t = m_session.specs;
    t.set(spec::kEngineRatingStandard, "-1");
    for (int s = 1; s <= 5; ++s)
        t.set(spec::kMenuEngine, s, "");
    // For specs 15..37, list specs go back to "-1" (no item) and the others go back to blank.
    for (int s = 15; s <= 37; ++s)
        t.set(spec::kMenuEngine, s, spec::isListSpec(spec::kMenuEngine, s) ? "-1" : "");
    m_session.current.engineComment.clear();
    m_session.current.engineFile.clear();
    m_session.specsChanged = true;
    return true;
}

std::optional<base::Prompt> EngineEditor::impossibleRpmPrompt(int m, const std::string& rpmPeakTorque,
                                                              const std::string& rpmPeakHp) {
    // Only method 1 is checked, and equal RPMs pass.
    if (m != 1 || base::val(rpmPeakTorque) <= base::val(rpmPeakHp)) return std::nullopt;
    return base::Prompt{
        "Impossible RPM Combination",
        "You have entered an 'RPM at Peak Torque' of " + rpmPeakTorque +
            " which is higher than the 'RPM at Peak HP' of " + rpmPeakHp +
            ".  This is an impossible combination since Peak HP must occur at a higher RPM than "
            "Peak Torque." +
            twoBreaks() + "You must either lower the 'RPM at Peak Torque' to less than " + rpmPeakHp +
            " or raise the 'RPM at Peak HP' to an RPM higher than " + rpmPeakTorque + ".",
        base::Buttons::Ok, base::Icon::None, 1};
}

bool EngineEditor::okCheck() {
    // store runs first, so the edits reach the session even when OK is refused.
    store();
    const auto p = impossibleRpmPrompt(effectiveMethod(), box(3), box(5));
    if (!p) return true;
    m_prompter.ask(*p);
    return false;
}

spec::CurvePlot EngineEditor::plot() {
    spec::CurvePlot p = spec::curvePlot(m_grid);
    // The highest plotted RPM is 100 below the closing RPM, or 0 when the plot has none.
    m_highestRpm = p.closingRpm > 0 ? p.closingRpm - 100 : 0;
    return p;
}

} // namespace lw::app
