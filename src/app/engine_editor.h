// The editing model of the General Engine Specs screen on the session: what its controls show, the
// commands of its buttons and lists, and the writes back into the session.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "base/prompter.h"
#include "spec/power_curve_editor.h"

namespace lw::app {

struct Session;

// The editing model of the General Engine Specs screen. It holds what the controls show (method list,
// entry boxes, rating list, table, comment) and works on the session for the hidden example cells,
// the unsaved-changes flag and the engine comment and file name.
class EngineEditor {
public:
    EngineEditor(app::Session& session, base::Prompter& prompter);

    // Fills the model from the session (activation).
    void load();
    // Writes specs 0..6, the comment and rows 0..13 back into the session.
    void store();

    // ---- What the controls show ----
    int methodIndex() const { return m_method; }
    int effectiveMethod() const;
    spec::EngineEnabling enabling() const { return spec::engineEnabling(effectiveMethod()); }
    const std::string& box(int spec) const { return m_boxes[static_cast<size_t>(spec)]; } // specs 1..5
    void setBox(int spec, std::string text) { m_boxes[static_cast<size_t>(spec)] = std::move(text); }
    int ratingIndex() const { return m_rating; }
    const std::string& comment() const { return m_comment; }
    void setComment(std::string text) { m_comment = std::move(text); }
    const spec::CurveGrid& grid() const { return m_grid; }
    const std::string& cell(int row, int column) const {
        return m_grid[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    // Writes a cell without any check (the screen's control changing while the cell has the focus).
    void setCellText(int row, int column, std::string text) {
        m_grid[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::move(text);
    }
    std::string exampleName() const;
    std::string caption() const;

    // ---- Commands ----
    // Leaving a table cell holding text t that held t0 when it got the focus.
    spec::CellEditResult editCell(int row, int column, const std::string& t, const std::string& t0);
    // Method list changed from the index it had to n. Returns false when the choice was item 3 (pick an
    // example): the list stays where it was and the caller opens the example chooser.
    bool changeMethod(int n);
    // After the example chooser picked an engine whose own method is exampleMethod.
    void setNamedExample(const std::string& name, int exampleMethod);
    // Rating list (spec 6) changed; false when the user kept the example and the old choice is back.
    bool changeRating(int n);
    // Entry box 1..5 left: the range check with the help file's limits and the example link.
    bool leaveBox(int spec, const std::string& entryText);
    // Add HP (add = true) or Reduce HP. False when cancelled.
    bool scalePower(bool add);
    // Re-Sort Power Curve Table.
    void sortTable();
    // Whether closing by the close box asks the clean-up question.
    bool needsCleanUp() const;
    // The close box: asks the clean-up question when needed and sorts on Yes.
    void closeBoxCleanUp();
    // Clear button; false when the user said No.
    bool clearTable();
    // File New; false unless the user said Yes.
    bool newEngine();
    // OK and leaving for the main screen: stores, then checks the peak RPMs. False keeps the screen open.
    bool okCheck();

    // Peak RPM check of method 1, as a prompt (nothing when the combination is possible).
    static std::optional<base::Prompt>
    impossibleRpmPrompt(int effectiveMethod, const std::string& rpmPeakTorque, const std::string& rpmPeakHp);

    double highestPlottedRpm() const { return m_highestRpm; }
    spec::CurvePlot plot();

private:
    void breakLink();
    double val(int row, int column) const;
    void completeRow(int row, int column);

    app::Session& m_session;
    base::Prompter& m_prompter;
    int m_method = -1;
    std::array<std::string, 6> m_boxes; // index = spec 1..5
    int m_rating = -1;
    std::string m_comment;
    spec::CurveGrid m_grid;
    double m_highestRpm = 0;
};

} // namespace lw::app
