/*
 * Builds and runs the chain and auto-optimise dialog over menu 10 of the session's spec table. The
 * constructor reads captions and help tags, then lays out a menu bar, a grid of step rows, in
 * optimise mode a criterion box, then a help box and buttons. activate fills every widget from the
 * table under m_filling, so programmatic changes neither mark the specs changed nor blank rows.
 * The row slots chooseCategory, chooseSpec and leaveField each edit one row, then refresh
 * enabling, that row's count and the caption. store writes the widgets back, and startRun stores,
 * checks the table and hands the run to runSeries.
 */
#include "predict/ui/chain_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "platform/print_image.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"
#include "sim/power_curve.h"
#include "spec/catalogue.h"
#include "spec/launch_device.h"
#include "spec/list_file.h"
#include "spec/manual_pages.h"
#include "spec/range_check.h"
#include "spec/spec_metadata.h"

namespace lw::predict::ui {

using platform::q;

namespace {

const spec::HelpFileLayout& chainLayout() {
    // The chain menu's help file has the common record layout of the spec-menu help files.
    static const spec::HelpFileLayout kLayout{spec::HelpScreen::Driving, "help10.txt", kChainMenu, 0, 71};
    return kLayout;
}

// Shown in the help box until setHelp replaces it with a field's own help tag.
constexpr const char* kOptionHelp =
    "Click on any spec name or text entry box and a brief description (and page # "
    "in the manual for more help) is printed in blue in the Help box at the "
    "bottom of this menu.";

} // namespace

ChainScreen::ChainScreen(app::Session& session, base::Prompter& prompter, ChainMode mode, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_mode(mode) {
    setObjectName(mode == ChainMode::Chain ? "chainScreen" : "optimiseScreen");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Both tables have one slot per menu-10 spec, 0 to 71, matching the help layout's range; they
    // stay empty strings when the help file can't be read, and every caption use then falls back
    // to built-in text.
    m_names.assign(72, std::string());
    m_helps.assign(72, std::string());
    // The help file is optional: when readLines yields nothing, names and help tags stay empty.
    if (const auto lines = base::readLines(base::resolve(session.programFolder, "\\LWPHelp\\help10.txt"))) {
        spec::ScreenMetadata meta = spec::parseHelpFile(*lines, chainLayout());
        // Page references in the help tags are resolved against the manual's page list before the
        // tags are copied.
        meta.resolvePageRefs(spec::readManualPages(session.programFolder));
        for (int s = 0; s < 72; ++s) {
            m_names[static_cast<size_t>(s)] = base::trim(meta.at(s).name);
            m_helps[static_cast<size_t>(s)] = meta.at(s).helpTag;
        }
    }
    // build must run after m_names is filled, since headings and criterion labels are read from
    // it.
    build();
}

void ChainScreen::build() {
    const bool chain = m_mode == ChainMode::Chain;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 6, 10, 8);
    outer->setSpacing(6);

    // The parts top to bottom: their creation order is the tab order.
    buildMenu(outer, chain);
    buildRows(outer, chain);
    // The criterion box exists only in optimise mode, so m_criterion, m_target and m_timer stay
    // null in chain mode; activate and store test m_criterion before touching them.
    if (!chain) buildCriterion(outer);
    buildHelpBox(outer);
    buildButtons(outer);
}

void ChainScreen::buildMenu(QVBoxLayout* outer, bool chain) {
    m_menu = new QMenuBar(this);
    auto add = [this](const char* name, const QString& text, auto slot) {
        QAction* a = m_menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Back only closes the dialog and stores nothing, unlike the run action, whose startRun stores
    // first.
    add("back", "Back (cancel)", [this] { close(); });
    add("run", chain ? "Do Chain Calculation" : "Do Auto-Optimize", [this] { startRun(); });
    platform::addPrintMenu(*m_menu, *this, {"Print", "Print", "Windows Printer Setup"},
                           [this] { platform::printWindowImage(*this); });
    // Topic 550 goes to the shell's handler; without a handler set, the item does nothing.
    add("help", "Help", [this] {
        if (showHelp) showHelp(550, this);
    });
    outer->setMenuBar(m_menu);
}

void ChainScreen::buildRows(QVBoxLayout* outer, bool chain) {
    auto* rowsBox = new QGroupBox(chain ? "Specs to Chain" : "Specs to Optimize", this);
    auto* grid = new QGridLayout(rowsBox);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Used when the help file gave no name for a column's spec; chain mode always uses the
    // built-in heading for the spec column.
    const char* fallback[] = {"Category",     "Spec to Adjust", "Current Value", "Starting Value",
                              "Ending Value", "Step Size",      "# of Values"};
    // Heading c sits in grid column c + 1 because column 0 holds the row numbers; addRow places
    // each box at its RowColumn + 1 so it lines up under its heading.
    for (int c = 0; c < kChainRowSpecs; ++c) {
        std::string name = m_names[static_cast<size_t>(c)];
        if (name.empty() || (chain && c == kRowSpec)) name = fallback[c];
        auto* h = new QLabel(q(name), rowsBox);
        h->setStyleSheet("font-weight: bold;");
        h->setObjectName(QString("heading%1").arg(c));
        grid->addWidget(h, 0, c + 1);
    }
    // Categories come from menu 10's list file for spec 0; a missing file or one with fewer than
    // seven entries is replaced by the built-in seven, whose index 0 is None.
    const std::vector<std::string> categories = [&] {
        const auto lines = base::readLines(spec::listFilePath(m_session.programFolder, kChainMenu, 0));
        auto items = lines ? spec::parseListLines(*lines) : std::vector<std::string>{};
        if (items.size() < 7)
            items = {"None",         "Engine",  "Transmission", "Vehicle (Body/Axle)",
                     "Wheels/Tires", "Driving", "Conditions"};
        return items;
    }();
    // Only maxRows(m_mode) rows are built, and every loop over rows uses the same bound, so the
    // slots of m_rows past it keep null widgets.
    const int rows = maxRows(m_mode);
    for (int r = 0; r < rows; ++r) {
        addRow(rowsBox, grid, r, categories);
    }
    // Only the spec-list column stretches when the dialog widens.
    grid->setColumnStretch(2, 1);
    outer->addWidget(rowsBox);
}

// Row r: its number, category and spec lists, then the current, start, end, step and count boxes.
void ChainScreen::addRow(QGroupBox* rowsBox, QGridLayout* grid, int r,
                         const std::vector<std::string>& categories) {
    // m_rows has kMaxOptimiseRows slots, so r must be below that.
    Row& row = m_rows[static_cast<size_t>(r)];
    auto* label = new QLabel(QString("%1").arg(r + 1), rowsBox);
    grid->addWidget(label, r + 1, 0);
    row.category = new QComboBox(rowsBox);
    row.category->setObjectName(QString("category%1").arg(r));
    for (const auto& c : categories)
        row.category->addItem(q(c));
    // activated fires only on a user choice, not on setCurrentIndex, so activate and enableRows
    // can set categories without re-entering chooseCategory.
    connect(row.category, &QComboBox::activated, this, [this, r](int i) { chooseCategory(r, i); });
    grid->addWidget(row.category, r + 1, 1);
    row.spec = new QComboBox(rowsBox);
    row.spec->setObjectName(QString("spec%1").arg(r));
    row.spec->setMinimumContentsLength(26);
    row.spec->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(row.spec, &QComboBox::activated, this, [this, r](int i) { chooseSpec(r, i); });
    grid->addWidget(row.spec, r + 1, 2);
    auto makeBox = [&](const char* name, bool readOnly, RowColumn column) {
        auto* e = new QLineEdit(rowsBox);
        e->setObjectName(QString("%1%2").arg(name).arg(r));
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(96);
        e->setReadOnly(readOnly);
        // Current and count are computed values: they are read-only, shaded, and get no
        // editingFinished slot.
        if (readOnly) e->setStyleSheet("QLineEdit { background: #eef0f3; }");
        grid->addWidget(e, r + 1, column + 1);
        if (!readOnly)
            connect(e, &QLineEdit::editingFinished, this, [this, r, column] { leaveField(r, column); });
        return e;
    };
    row.current = makeBox("current", true, kRowCurrent);
    row.start = makeBox("start", false, kRowStart);
    row.end = makeBox("end", false, kRowEnd);
    row.step = makeBox("step", false, kRowStep);
    row.count = makeBox("count", true, kRowCount);
}

// The auto-optimise criterion and target, and the timer line under them.
void ChainScreen::buildCriterion(QVBoxLayout* outer) {
    auto* crit = new QGroupBox("Optimize", this);
    crit->setObjectName("criterionFrame");
    auto* cl = new QGridLayout(crit);
    // The criterion and target captions come from their menu-10 specs, with built-in text if the
    // help file had none.
    auto* critName =
        new QLabel(q(m_names[kCriterionSpec].empty() ? "Optimize For" : m_names[kCriterionSpec]), crit);
    cl->addWidget(critName, 0, 0);
    m_criterion = new QComboBox(crit);
    m_criterion->setObjectName("criterion");
    const auto lines =
        base::readLines(spec::listFilePath(m_session.programFolder, kChainMenu, kCriterionSpec));
    // A missing list file leaves the criterion list empty; activate's setCurrentIndex(0) then
    // leaves index -1, which store writes as max(0, -1) = 0.
    for (const auto& item : lines ? spec::parseListLines(*lines) : std::vector<std::string>{})
        m_criterion->addItem(q(item));
    // A user choice marks the specs changed, re-evaluates whether the target and timer apply, and
    // shows the criterion's help.
    connect(m_criterion, &QComboBox::activated, this, [this](int) {
        if (!m_filling) m_session.specsChanged = true;
        updateCriterion();
        setHelp(kCriterionSpec);
    });
    cl->addWidget(m_criterion, 0, 1);
    cl->addWidget(new QLabel(q(m_names[kTargetSpec].empty() ? "Target Value" : m_names[kTargetSpec]), crit),
                  0, 2);
    m_target = new QLineEdit(crit);
    m_target->setObjectName("target");
    m_target->setAlignment(Qt::AlignRight);
    m_target->setMaximumWidth(96);
    // Row -1 tells leaveField this is the target box, which skips the range check; the column
    // argument is unused on that path.
    connect(m_target, &QLineEdit::editingFinished, this, [this] { leaveField(-1, kRowStart); });
    cl->addWidget(m_target, 0, 3);
    m_timer = new QLabel(crit);
    m_timer->setObjectName("specialTimer");
    // The timer line spans all four columns of the criterion grid.
    cl->addWidget(m_timer, 1, 0, 1, 4);
    cl->setColumnStretch(1, 1);
    outer->addWidget(crit);
}

void ChainScreen::buildHelpBox(QVBoxLayout* outer) {
    m_help = new QLabel(this);
    m_help->setObjectName("helpBox");
    m_help->setWordWrap(true);
    // Keeps at least two lines of height, so short help texts don't shrink the box.
    m_help->setMinimumHeight(2 * m_help->fontMetrics().lineSpacing() + 8);
    m_help->setStyleSheet(
        "QLabel { color: #0000c0; background: white; border: 1px solid #b0b0b0; padding: 3px; }");
    m_help->setText(kOptionHelp);
    outer->addWidget(m_help);
}

void ChainScreen::buildButtons(QVBoxLayout* outer) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancelButton");
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("okButton");
    // OK and the menu's run action share startRun.
    connect(ok, &QPushButton::clicked, this, [this] { startRun(); });
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    outer->addLayout(buttons);
}

// Category and spec are lists, not boxes, so those columns give nullptr.
QLineEdit* ChainScreen::field(int row, RowColumn column) const {
    const Row& r = m_rows[static_cast<size_t>(row)];
    switch (column) {
    case kRowCurrent:
        return r.current;
    case kRowStart:
        return r.start;
    case kRowEnd:
        return r.end;
    case kRowStep:
        return r.step;
    case kRowCount:
        return r.count;
    default:
        return nullptr;
    }
}

QString ChainScreen::helpText() const {
    return m_help->text();
}

// A row's spec list is m_adjustable filtered by the row's category index, so it stays empty until
// activate has built m_adjustable.
std::vector<AdjustableSpec> ChainScreen::itemsOf(int row) const {
    const int category = m_rows[static_cast<size_t>(row)].category->currentIndex();
    return specsOfCategory(m_adjustable, category);
}

void ChainScreen::activate() {
    // The adjustable spec list is built once, on first activation, under a wait cursor; later
    // activations reuse it even if the specs changed since.
    if (!m_built) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_adjustable = adjustableSpecs(m_session.programFolder, m_session.specs);
        QApplication::restoreOverrideCursor();
        m_built = true;
    }
    // m_filling keeps the slots from marking the specs changed or blanking rows while the table is
    // copied in; specsChanged is saved here and restored at the end for the same reason.
    m_filling = true;
    const bool changed = m_session.specsChanged;
    const spec::SpecTable& t = m_session.specs;
    for (int r = 0; r < maxRows(m_mode); ++r) {
        Row& row = m_rows[static_cast<size_t>(r)];
        const int category = static_cast<int>(base::Int(t.value(kChainMenu, rowCell(r, kRowCategory))));
        // A stored category outside the list, e.g. 9 with seven categories, shows as index 0.
        row.category->setCurrentIndex(category >= 0 && category < row.category->count() ? category : 0);
        row.spec->clear();
        for (const auto& item : itemsOf(r))
            row.spec->addItem(q(item.caption));
        const std::string& specCell = t.get(kChainMenu, rowCell(r, kRowSpec));
        // selectionFor is given the stored spec cell and this row's list size; a negative result
        // means no spec, which is handled below.
        const int index = spec::selectionFor(specCell, static_cast<size_t>(row.spec->count()));
        row.spec->setCurrentIndex(index);
        row.start->setText(q(t.get(kChainMenu, rowCell(r, kRowStart))));
        row.end->setText(q(t.get(kChainMenu, rowCell(r, kRowEnd))));
        row.step->setText(q(t.get(kChainMenu, rowCell(r, kRowStep))));
        // The loaded texts become the last accepted values, which leaveField compares with and
        // reverts to.
        row.entered = {row.start->text().toStdString(), row.end->text().toStdString(),
                       row.step->text().toStdString()};
        if (index >= 0) {
            chooseSpec(r, index); // the current value and the limits
        } else {
            row.current->clear();
        }
        updateCount(r);
    }
    if (m_criterion) {
        const int c = static_cast<int>(base::Int(t.value(kChainMenu, kCriterionSpec)));
        m_criterion->setCurrentIndex(c >= 0 && c < m_criterion->count() ? c : 0);
        m_target->setText(q(t.get(kChainMenu, kTargetSpec)));
        updateCriterion();
    }
    // With m_filling still set, enableRows only enables or disables widgets and leaves the values
    // in rows below a None row in place.
    enableRows();
    updateCaption();
    m_session.specsChanged = changed;
    m_filling = false;
}

void ChainScreen::store() {
    spec::SpecTable& t = m_session.specs;
    // Only the shown rows are written; cells for rows past maxRows(m_mode) keep their values.
    for (int r = 0; r < maxRows(m_mode); ++r) {
        const Row& row = m_rows[static_cast<size_t>(r)];
        t.set(kChainMenu, rowCell(r, kRowCategory), std::to_string(row.category->currentIndex()));
        // List indexes are stored as text; a row with no spec chosen stores -1.
        t.set(kChainMenu, rowCell(r, kRowSpec), std::to_string(row.spec->currentIndex()));
        t.set(kChainMenu, rowCell(r, kRowCurrent), row.current->text().toStdString());
        // Start, end and step are trimmed, while current and count are stored exactly as shown.
        t.set(kChainMenu, rowCell(r, kRowStart), base::trim(row.start->text().toStdString()));
        t.set(kChainMenu, rowCell(r, kRowEnd), base::trim(row.end->text().toStdString()));
        t.set(kChainMenu, rowCell(r, kRowStep), base::trim(row.step->text().toStdString()));
        t.set(kChainMenu, rowCell(r, kRowCount), row.count->text().toStdString());
    }
    if (m_criterion) {
        // An empty or unselected criterion list stores 0 rather than -1.
        t.set(kChainMenu, kCriterionSpec, std::to_string(std::max(0, m_criterion->currentIndex())));
        t.set(kChainMenu, kTargetSpec, base::trim(m_target->text().toStdString()));
    }
}

void ChainScreen::enableRows() {
    // A row is enabled only if the row above uses a category other than None; row 0 is always on.
    // E.g. with categories Engine, None, Engine, row 1 is on but unused, so row 2 is off and,
    // outside filling, reset to None.
    bool above = true;
    for (int r = 0; r < maxRows(m_mode); ++r) {
        Row& row = m_rows[static_cast<size_t>(r)];
        const bool on = above;
        const bool used = on && row.category->currentIndex() > 0;
        row.category->setEnabled(on);
        row.spec->setEnabled(used);
        for (QLineEdit* e : {row.start, row.end, row.step})
            e->setEnabled(used && row.spec->currentIndex() >= 0);
        if (!on && !m_filling) {
            // A row below a "None" is blanked with it.
            row.category->setCurrentIndex(0);
            row.spec->clear();
            for (QLineEdit* e : {row.current, row.start, row.end, row.step, row.count})
                e->clear();
            row.entered = {};
        }
        above = used;
    }
}

void ChainScreen::chooseCategory(int r, int category) {
    Row& row = m_rows[static_cast<size_t>(r)];
    // Tests call this directly with a category, so the list is brought into line first; for a user
    // choice it already matches.
    if (row.category->currentIndex() != category) row.category->setCurrentIndex(category);
    row.spec->clear();
    for (const auto& item : itemsOf(r))
        row.spec->addItem(q(item.caption));
    // No spec is preselected, so the value boxes stay disabled until the user picks one.
    row.spec->setCurrentIndex(-1);
    for (QLineEdit* e : {row.current, row.start, row.end, row.step, row.count})
        e->clear();
    row.entered = {};
    // With entered cleared, the first non-empty entry in each box always goes through the range
    // check.
    row.limits = {};
    if (!m_filling) m_session.specsChanged = true;
    setHelp(rowCell(r, kRowCategory));
    // Choosing None here disables the next row, which enableRows then blanks together with every
    // row below it.
    enableRows();
    updateCaption();
}

void ChainScreen::chooseSpec(int r, int index) {
    Row& row = m_rows[static_cast<size_t>(r)];
    const auto items = itemsOf(r);
    // An index outside the row's list, such as -1 or one from a stale list, changes nothing.
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    if (row.spec->currentIndex() != index) row.spec->setCurrentIndex(index);
    const AdjustableSpec& s = items[static_cast<size_t>(index)];
    const spec::SpecTable& t = m_session.specs;
    double peakHp = 0, peakRpm = 0;
    // For the scaled peak HP and RPM engine specs, the current value is read off the power curve
    // built from the table at scale 1.0, not from the table itself; a failed build shows 0.
    if (s.menu == spec::kMenuEngine && (s.spec == kScaledPeakHpSpec || s.spec == kScaledPeakRpmSpec)) {
        const sim::PowerCurveBuild b = sim::buildPowerCurve(t, m_session.curveTable, 1.0);
        if (b.ok) {
            peakHp = b.curve.peakHp;
            peakRpm = b.curve.rpmAtPeakHp;
        }
        row.current->setText(
            q(s.spec == kScaledPeakHpSpec ? base::fmt(peakHp, "######.0") : base::fmt(peakRpm, "######0")));
    } else {
        row.current->setText(q(t.get(s.menu, s.spec)));
    }
    // rowLimits gets the curve peaks and whether the table has no converter, and from them derives
    // this spec's start and step limits.
    const bool centrifugal = !spec::converterForMenus(t);
    row.limits = rowLimits(s, peakHp, peakRpm, centrifugal);
    // Under activate the selection is a load rather than an edit, so it neither marks the specs
    // changed nor moves the help text.
    if (!m_filling) {
        m_session.specsChanged = true;
        setHelp(rowCell(r, kRowSpec));
    }
    enableRows();
    updateCaption();
}

void ChainScreen::leaveField(int r, RowColumn column) {
    if (m_filling) return;
    if (r < 0) {
        // The target: any number the criterion can aim at.
        m_session.specsChanged = true;
        return;
    }
    Row& row = m_rows[static_cast<size_t>(r)];
    QLineEdit* box = field(r, column);
    // Start, end and step map to slots 0, 1 and 2 of entered, which relies on them being
    // consecutive RowColumn values in that order.
    const size_t slot = static_cast<size_t>(column - kRowStart);
    const std::string text = base::trim(box->text().toStdString());
    // Leaving a box without changing it skips the check, so tabbing through the boxes does not
    // prompt again.
    if (text == row.entered[slot]) return;
    spec::RangeCheckInput in;
    in.boxText = text;
    in.entryText = row.entered[slot];
    in.name = m_names[static_cast<size_t>(column)].empty() ? "Value" : m_names[static_cast<size_t>(column)];
    const bool isStep = column == kRowStep;
    // End is checked against the start limits, the same range as start; only step has limits of
    // its own.
    in.minimum = isStep ? row.limits.stepMin : row.limits.startMin;
    in.maximum = isStep ? row.limits.stepMax : row.limits.startMax;
    // A row whose spec has no limits of its own takes any value.
    if (in.minimum == 0 && in.maximum == 0) in.maximum = 1e9f, in.minimum = -1e9f;
    // The check returns the text to put back in the box and whether the box must take focus again.
    const spec::RangeEffect effect = spec::runRangeCheck(in, m_prompter, m_session.specs);
    box->setText(q(effect.text));
    if (effect.refocus) {
        box->setFocus();
        // A refused entry leaves entered, the count and the caption as they were.
        return;
    }
    row.entered[slot] = effect.text;
    const auto n = valueCount(row.start->text().toStdString(), row.end->text().toStdString(),
                              row.step->text().toStdString());
    // A count that can't be computed passes; only a computed count outside kMinValueCount to
    // kMaxValueCount is refused.
    if (n && (*n < kMinValueCount || *n > kMaxValueCount)) {
        m_prompter.ask(spec::rangeWarningPrompt(
            m_names[kRowCount].empty() ? "# of Values" : m_names[kRowCount], std::to_string(*n),
            static_cast<float>(kMinValueCount), static_cast<float>(kMaxValueCount), true));
        // The box and entered revert to the previous accepted text, yet the specs still count as
        // changed and the count below is recomputed from the restored text.
        row.entered[slot] = in.entryText;
        box->setText(q(in.entryText));
        box->setFocus();
    }
    m_session.specsChanged = true;
    setHelp(rowCell(r, column));
    updateCount(r);
    updateCaption();
}

void ChainScreen::updateCount(int r) {
    Row& row = m_rows[static_cast<size_t>(r)];
    const auto n = valueCount(row.start->text().toStdString(), row.end->text().toStdString(),
                              row.step->text().toStdString());
    // An empty count box means valueCount returned no count for the three texts.
    row.count->setText(n ? QString::number(*n) : QString());
}

void ChainScreen::updateCaption() {
    std::vector<int> counts;
    for (int r = 0; r < maxRows(m_mode); ++r) {
        const Row& row = m_rows[static_cast<size_t>(r)];
        // Only rows whose step box is enabled, i.e. rows with a category and a spec, add to the
        // caption; an empty count adds 0 through toInt.
        if (row.step->isEnabled()) counts.push_back(row.count->text().toInt());
    }
    setWindowTitle(q(combinationCaption(m_mode, counts)));
}

void ChainScreen::updateCriterion() {
    const QString text = m_criterion->currentText();
    // The target applies only to criteria whose text contains "Specified Bel"; otherwise the box
    // is disabled but keeps its text.
    m_target->setEnabled(text.contains("Specified Bel"));
    std::string timer = m_session.specs.get(spec::kSpecialTimer);
    // A blank special timer spec is shown as None.
    if (base::trim(timer).empty()) timer = "None";
    m_timer->setText(q("Special Timer: " + timer));
    // The timer line is greyed unless the criterion text mentions Timer.
    m_timer->setStyleSheet(text.contains("Timer") ? "color: palette(window-text);" : "color: grey;");
}

void ChainScreen::setHelp(int spec) {
    // Spec numbers outside the help table are ignored, and the previous help text stays.
    if (spec < 0 || spec >= static_cast<int>(m_helps.size())) return;
    m_help->setText(q(m_helps[static_cast<size_t>(spec)]));
}

bool ChainScreen::startRun() {
    // Storing first lets startProblem check what the screen shows; the rows stay stored even when
    // that check fails.
    store();
    if (const auto problem = startProblem(m_session.specs, m_mode, m_adjustable)) {
        m_prompter.message(*problem);
        return false;
    }
    // The screen is hidden, not closed, before the shell runs the series; without a runSeries
    // handler it only hides.
    hide();
    if (runSeries) runSeries(m_mode);
    return true;
}

} // namespace lw::predict::ui
