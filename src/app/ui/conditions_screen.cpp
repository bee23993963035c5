/*
 * Builds the modal screen for the conditions menu (kMenu) and keeps its boxes in step with the
 * session's spec table. The constructor lays out three columns of framed rows through buildRow and
 * the FieldBinder m_fields, then adds extra widgets below the rows. activate re-reads the help
 * metadata, fills every box from m_session.specs and then derives captions, visibility, report-row
 * labels and the rollout estimate. Edits are range-checked in leaveBox and list choices go through
 * chooseItem; both write back with store and then refresh whatever depends on the changed row.
 * Child windows call m_closer->childOpened so that losing focus to them does not run deactivate's
 * close, and a calculator's valueStored re-runs activate.
 */
#include "app/ui/conditions_screen.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/screen_factory.h"
#include "app/ui/weather_commands.h"
#include "base/logical_path.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "calc/ui/calculator_screen.h"
#include "platform/focus_closer.h"
#include "platform/key_filter.h"
#include "platform/print_image.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"
#include "spec/catalogue.h"
#include "spec/help_pages.h"
#include "spec/list_file.h"
#include "spec/menu_cells.h"
#include "spec/menu_rules.h"
#include "spec/range_check.h"
#include "spec/ui/help_viewer.h"

namespace lw::app::ui {

using platform::q;

namespace {

// Every spec number on this screen is a row of this one menu; the readers, writers, cellInt and
// list builders all index by it.
constexpr int kMenu = spec::kMenuConditions;

// Built on first call and shared by every later activate, which parses help6.txt against it.
const spec::HelpFileLayout& conditionsLayout() {
    // The conditions menu's help file has the common record layout of the spec-menu help files.
    static const spec::HelpFileLayout kLayout{spec::HelpScreen::Driving, "help6.txt", kMenu, 0, 25};
    return kLayout;
}

// Reads a menu cell's text through base::Int and truncates it to int; fill uses it for cell 26,
// the special-calculations choice.
int cellInt(const spec::SpecTable& t, int s) {
    return static_cast<int>(base::Int(t.value(kMenu, s)));
}

} // namespace

// The front tire standing in the staging beams, to scale.
class RolloutDrawing : public QWidget {
public:
    // The minimum size keeps width()-20 and height()-24 positive, so paintEvent's scale never goes
    // negative.
    explicit RolloutDrawing(QWidget* parent) : QWidget(parent) {
        setMinimumSize(240, 150);
        setObjectName("rolloutDrawing");
    }
    // Stores the estimate and schedules a repaint; stagger arrives already in inches, since
    // updateRollout passes the list index times 0.25.
    void setEstimate(const RolloutEstimate& e, double depth, double stagger) {
        m_e = e;
        m_depth = depth;
        m_stagger = stagger;
        update();
    }

protected:
    // All lengths are inches times scale. The tire is placed left of the stage beam by how far it
    // has rolled in.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor("#fdfdfb"));
        // R is clamped to at least 1 so a zero or missing radius cannot divide by zero in the
        // scale.
        const double R = std::max(1.0, m_e.tireRadius);
        // Fits 2.6 radii across and 2.1 radii down. At the minimum 240×150 with R = 12:
        // min(220/31.2, 126/25.2) = min(7.05, 5.0), so 5 px per inch.
        const double scale = std::min((width() - 20) / (2.6 * R), (height() - 24) / (2.1 * R));
        const double ground = height() - 14;
        const double beamX = width() * 0.62;
        // The centre sits halfChord − depth + stagger/2 inches before the beam. With halfChord 5,
        // depth 2 and stagger 0.5 that is 3.25 in, or 16.25 px at scale 5.
        const double centreX = beamX - (m_e.halfChord - m_depth + m_stagger / 2) * scale;
        // The centre is lifted only R − squat above the ground, so the bottom squat inches fall
        // below the ground line and are cut away at the subtraction.
        const double centreY = ground - (R - m_e.squat) * scale;
        p.setPen(QPen(QColor("#555555"), 2));
        p.drawLine(QPointF(4, ground), QPointF(width() - 4, ground));
        // Tire: a circle flattened where it squats onto the track.
        QPainterPath tire;
        tire.addEllipse(QPointF(centreX, centreY), R * scale, R * scale);
        QPainterPath below;
        below.addRect(QRectF(0, ground, width(), height()));
        // Removing everything below the ground line leaves the flat contact patch.
        tire = tire.subtracted(below);
        // A super-class estimate paints the tire light red instead of near-black.
        p.setBrush(m_e.superClass ? QColor("#ff9a9a") : QColor("#3c3c3c"));
        p.setPen(QPen(QColor("#1c1c1c"), 1.5));
        p.drawPath(tire);
        p.setBrush(QColor("#b8b8b8"));
        p.drawEllipse(QPointF(centreX, centreY), R * scale * 0.55, R * scale * 0.55);
        // Stage and pre-stage beams at their height.
        const double beamY = ground - kBeamHeightIn * scale;
        p.setPen(QPen(QColor("#d08000"), 2, Qt::DashLine));
        p.drawLine(QPointF(beamX, beamY), QPointF(width() - 6, beamY));
        // The pre-stage beam is drawn 7 inches before the stage beam as a short upward tick, with
        // a dot on it.
        p.drawLine(QPointF(beamX - 7 * scale, beamY), QPointF(beamX - 7 * scale, beamY - 4));
        p.setBrush(QColor("#ffcc33"));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(beamX, beamY), 3.5, 3.5);
        p.drawEllipse(QPointF(beamX - 7 * scale, beamY), 3.0, 3.0);
    }

private:
    // Default-constructed until setEstimate is first called, so the first paint uses its defaults.
    RolloutEstimate m_e;
    double m_depth = 0;
    double m_stagger = 0;
};

// The binder is handed the session's specsChanged flag. The constructor only builds the widgets;
// nothing is filled until activate.
ConditionsScreen::ConditionsScreen(Session& session, base::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_fields(session.specsChanged) {
    setObjectName("conditions");
    setWindowTitle(tr("Calculate Performance Conditions"));
    // Until the shell replaces it, the calculate buttons only show the not-yet-available message.
    runCalculation = [this] { m_prompter.message(spec::kNotYetAvailable); };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 6, 12, 10);
    auto* bar = new QMenuBar(this);
    // OK only closes; closeEvent does the storing.
    connect(bar->addAction(tr("OK (back)   ")), &QAction::triggered, this, [this] { close(); });
    // Stores first so the calculation sees the boxes as typed, and runs only after the screen is
    // closed.
    connect(bar->addAction(tr("Calculate Performance (ET)   ")), &QAction::triggered, this, [this] {
        store();
        close();
        runCalculation();
    });
    // A print dialog is run through m_closer->whileChild, so its activation does not count as this
    // screen losing focus.
    platform::addPrintMenu(
        *bar, *this, {}, [this] { platform::printWindowImage(*this, windowTitle()); }, {},
        [this](const std::function<void()>& f) { m_closer->whileChild(f); });
    // The special timer and the moisture reading have calculators; what they store shows here at once.
    auto calculator = [this](int number) {
        store();
        m_closer->childOpened();
        auto* c = openCalculator(m_session, m_prompter, number, false, this);
        connect(c, &calc::ui::CalculatorScreen::valueStored, this, [this] { activate(); });
    };
    // Both this menu item and the Special Calc button open calculator 12.
    connect(bar->addAction(tr("Special Timer   ")), &QAction::triggered, this,
            [calculator] { calculator(12); });
    connect(bar->addAction(tr("Help")), &QAction::triggered, this, [this] {
        m_closer->childOpened();
        spec::ui::HelpViewer::open(m_session.programFolder, spec::numberedHelp(550), this);
    });
    outer->setMenuBar(bar);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    auto* c1 = new QVBoxLayout;
    auto* c2 = new QVBoxLayout;
    auto* c3 = new QVBoxLayout;
    columns->addLayout(c1, 1);
    columns->addLayout(c2, 1);
    columns->addLayout(c3, 1);
    outer->addLayout(columns, 1);

    // Builds a frame with one row per spec number, in order, and returns the frame and its grid so
    // callers can place extra widgets below the rows. For Weather {0,…,4}, spec 0 takes rows 0–1
    // and specs 1–4 take rows 2–5, so row 6 is the first free one.
    auto group = [this](const QString& title, QVBoxLayout* col, const std::vector<int>& specs) {
        auto* box = new QGroupBox(title, this);
        // A click on an empty part of a frame takes the focus, so the box being left is checked.
        box->setFocusPolicy(Qt::ClickFocus);
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(5);
        grid->setColumnStretch(1, 1);
        int row = 0;
        for (int s : specs)
            row = buildRow(grid, row, s, box);
        col->addWidget(box);
        return std::make_pair(box, grid);
    };

    // Row 4 of this grid is spec 3's row, so the humidity button sits beside that box.
    auto [weather, wgrid] = group(tr("Weather"), c1, {0, 1, 2, 3, 4});
    m_humidityCalc = new QToolButton(weather);
    m_humidityCalc->setText("...");
    m_humidityCalc->setToolTip(tr("Calculate relative humidity or dew point"));
    // Reads the weather method from the just-stored cell. Methods 1, 3 and 5 open calculator 50,
    // and any other value, including an unreadable one (taken as 0), opens 51.
    connect(m_humidityCalc, &QToolButton::clicked, this, [this, calculator] {
        store();
        const int mode = base::wholeNumber(m_session.specs.value(spec::kWeatherMethod)).value_or(0);
        calculator(mode == 1 || mode == 3 || mode == 5 ? 50 : 51);
    });
    wgrid->addWidget(m_humidityCalc, 4, 2);
    m_station = new QPushButton(tr("Weather Station"), weather);
    m_station->setObjectName("weatherStation");
    // The station window gets activate as its completion callback, so readings it provides are
    // shown.
    connect(m_station, &QPushButton::clicked, this, [this] {
        store();
        m_closer->childOpened();
        openWeatherStation(m_session, m_prompter, this, [this] { activate(); });
    });
    wgrid->addWidget(m_station, 6, 0, 1, 3);
    group(tr("Wind"), c1, {5, 6});
    group(tr("Track"), c1, {7, 8, 9, 10});
    c1->addStretch(1);

    // Specs 11–16 fill rows 0–5. The spin arrows span rows 1–2 (specs 12 and 13), and the drawing
    // and labels take rows 6–8.
    auto [start, sgrid] = group(tr("Starting Line"), c2, {11, 12, 13, 14, 15, 16});
    auto* spinBox = new QVBoxLayout;
    spinBox->setSpacing(0);
    m_spinUp = new QToolButton(start);
    m_spinUp->setArrowType(Qt::UpArrow);
    m_spinUp->setObjectName("spinUp");
    m_spinDown = new QToolButton(start);
    m_spinDown->setArrowType(Qt::DownArrow);
    m_spinDown->setObjectName("spinDown");
    m_spinUp->setFixedSize(22, 14);
    m_spinDown->setFixedSize(22, 14);
    spinBox->addWidget(m_spinUp);
    spinBox->addWidget(m_spinDown);
    connect(m_spinUp, &QToolButton::clicked, this, [this] { spin(true); });
    connect(m_spinDown, &QToolButton::clicked, this, [this] { spin(false); });
    // Placed in column 2 across two rows, beside the depth and rollout boxes that spin steps.
    sgrid->addLayout(spinBox, 1, 2, 2, 1);
    m_drawing = new RolloutDrawing(start);
    sgrid->addWidget(m_drawing, 6, 0, 1, 3);
    m_rolloutLabel = new QLabel(start);
    m_rolloutLabel->setObjectName("rolloutLabel");
    m_rolloutLabel->setAlignment(Qt::AlignCenter);
    sgrid->addWidget(m_rolloutLabel, 7, 0, 1, 3);
    m_rolloutNote = new QLabel(tr("The rollout is drawn only for the estimate methods."), start);
    m_rolloutNote->setStyleSheet("color: #808080;");
    m_rolloutNote->setWordWrap(true);
    sgrid->addWidget(m_rolloutNote, 8, 0, 1, 3);
    c2->addStretch(1);

    // Specs 17–25 fill rows 0–8, so the row summaries go at rows 9 and 10 and the button at 11.
    auto [report, rgrid] = group(tr("Data To Report"), c3, {17, 18, 19, 20, 21, 22, 23, 24, 25});
    m_row1 = new QLabel(report);
    m_row2 = new QLabel(report);
    for (QLabel* l : {m_row1, m_row2}) {
        l->setWordWrap(true);
        l->setStyleSheet("color: #303030;");
    }
    m_row1->setObjectName("row1");
    m_row2->setObjectName("row2");
    rgrid->addWidget(m_row1, 9, 0, 1, 3);
    rgrid->addWidget(m_row2, 10, 0, 1, 3);
    m_specialCalc = new QPushButton(tr("Special Calc"), report);
    connect(m_specialCalc, &QPushButton::clicked, this, [calculator] { calculator(12); });
    rgrid->addWidget(m_specialCalc, 11, 0, 1, 1);

    auto* special = new QGroupBox(tr("Special Calculations"), this);
    auto* sp = new QGridLayout(special);
    auto* buttons = new QButtonGroup(this);
    const char* optionText[] = {"No (Standard Run)", "Auto Optimize", "Chain Calcs"};
    // The button ids 0–2 are the values store writes to kSpecialCalculations and fill reads back
    // from cell 26.
    for (int i = 0; i < 3; ++i) {
        m_options[static_cast<size_t>(i)] = new QRadioButton(tr(optionText[i]), special);
        m_options[static_cast<size_t>(i)]->setObjectName(QString("option%1").arg(i));
        buttons->addButton(m_options[static_cast<size_t>(i)], i);
        sp->addWidget(m_options[static_cast<size_t>(i)], i, 0);
    }
    connect(buttons, &QButtonGroup::idClicked, this, [this](int id) { chooseSpecial(id); });
    m_autoOptimize = new QPushButton(tr("Auto Optimize"), special);
    m_chain = new QPushButton(tr("Chain Calcs"), special);
    m_autoOptimize->setObjectName("autoOptimize");
    m_chain->setObjectName("chainCalcs");
    // The chain screen takes over: the rows of menu 6 are stored first so the series runs on them.
    auto openSeries = [this](predict::ChainMode mode) {
        store();
        if (openChainScreen) {
            openChainScreen(mode);
            close();
        }
    };
    connect(m_autoOptimize, &QPushButton::clicked, this,
            [openSeries] { openSeries(predict::ChainMode::Optimise); });
    connect(m_chain, &QPushButton::clicked, this, [openSeries] { openSeries(predict::ChainMode::Chain); });
    sp->addWidget(m_autoOptimize, 1, 1);
    sp->addWidget(m_chain, 2, 1);
    m_timer = new QLabel(special);
    m_timer->setObjectName("specialTimer");
    m_timer->setWordWrap(true);
    sp->addWidget(m_timer, 3, 0, 1, 2);
    c3->addWidget(special);
    c3->addStretch(1);

    QLabel* help = platform::FieldBinder::makeHelpLabel(this, 48);
    // Help text for a spec prefers the override set by applyWeatherMethod (specs 1–4) over the
    // metadata's help tag. Either one is resolved against the manual pages that activate loaded.
    m_fields.setHelp(help, [this](int s) {
        const auto it = m_helpOverride.find(s);
        return spec::resolvePageRefs(it != m_helpOverride.end() ? it->second : m_meta.at(s).helpTag, m_pages);
    });
    m_fields.onLeave([this](int s) { leaveBox(s); });
    // Boxes here keep the cursor where it lands rather than selecting their text.
    m_fields.setSelectAllOnEntry(false);
    outer->addWidget(help);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch(1);
    auto* calc = new QPushButton(tr("Calculate Performance (ET)"), this);
    // Keeps the button from becoming the dialog's default, so pressing Enter in a box is not taken
    // as a click.
    calc->setAutoDefault(false);
    connect(calc, &QPushButton::clicked, this, [this] {
        store();
        close();
        runCalculation();
    });
    auto* ok = new QPushButton(tr("OK (back)"), this);
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { close(); });
    okRow->addWidget(calc);
    okRow->addWidget(ok);
    outer->addLayout(okRow);

    platform::KeyboardFilter::install(this);
    // Created last. Losing focus runs deactivate, which stores and closes unless a child is open.
    m_closer = new platform::FocusLossCloser(this, [this] { deactivate(); });
}

// Chooses a list or an edit by isListSpec. Spec 0 placed at row 0 puts its name at row 0 across
// three columns and its list at row 1, and returns 2. Any other spec placed at row 2 puts its name
// in column 0 and its control in column 1, and returns 3.
int ConditionsScreen::buildRow(QGridLayout* grid, int row, int s, QWidget* parent) {
    // The weather method's long caption and long items stand on a row of their own, so the column stays
    // as narrow as its number boxes.
    const bool stacked = s == 0;
    grid->addWidget(m_fields.addName(s, parent), row, 0, 1, stacked ? 3 : 1);
    QWidget* control = nullptr;
    if (spec::isListSpec(kMenu, s)) {
        QComboBox* c = m_fields.addList(s, parent, [this](int spec, int i) { chooseItem(spec, i); });
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(stacked ? 30 : 16);
        control = c;
    } else {
        control = m_fields.addEdit(s, parent);
    }
    if (stacked)
        grid->addWidget(control, ++row, 0, 1, 3);
    else
        grid->addWidget(control, row, 1);
    return row + 1;
}

// The order matters. Names are set from the metadata first, then applyWeatherMethod overwrites
// captions 1, 3 and 4. applyVisibility and the rollout read the list indexes, so fill must come
// before them. The rollout is computed without the super-class warning.
void ConditionsScreen::activate() {
    m_fields.keepingChangedFlag([this] {
        m_closer->backFromChild();
        const auto lines = base::readLines(base::resolve(m_session.programFolder, "\\LWPHelp\\help6.txt"));
        // With a missing help file an empty line list is parsed, so names and help come from an
        // empty metadata.
        m_meta = spec::parseHelpFile(lines.value_or(std::vector<std::string>{}), conditionsLayout());
        m_pages = spec::readManualPages(m_session.programFolder);
        for (auto& [s, l] : m_fields.names())
            l->setText(q(spec::displayName(m_meta, s)));
        fill();
        applyWeatherMethod();
        applyVisibility();
        updateRows();
        updateRollout(false);
        // The station button appears only when the weather-station switch in the preferences is
        // non-zero.
        m_station->setVisible(m_session.prefs.sw(files::kSwitchWeatherStation) != 0);
        m_fields.showTag(0);
        list(0)->setFocus();
    });
}

// Runs under a fill scope, during which leaveBox and chooseItem return at once, so filling
// triggers no checks or conversions.
void ConditionsScreen::fill() {
    const auto filling = m_fields.fillScope();
    const spec::SpecTable& t = m_session.specs;
    m_fields.fillEdits(spec::menuReader(t, kMenu));
    for (auto& [s, c] : m_fields.lists()) {
        auto built = spec::buildList(m_session.programFolder, t, kMenu, s, false);
        // A build problem is shown to the user, and the list is still filled with whatever was
        // built.
        if (built.error) m_prompter.ask(*built.error);
        m_fields.fillList(s, built.items, built.selected, 360);
        // The index each list is filled with is the baseline chooseItem compares against to see a
        // real change.
        m_listIndex[s] = built.selected;
    }
    // Out-of-range cells are pulled into 0–2; a stored 7 selects Chain Calcs.
    const int option = std::clamp(cellInt(t, 26), 0, 2);
    m_options[static_cast<size_t>(option)]->setChecked(true);
    m_autoOptimize->setEnabled(option == 1);
    m_chain->setEnabled(option == 2);
    const std::string& timer = t.get(spec::kSpecialTimer);
    m_timer->setText(timer.empty() ? tr("Special Timer: none") : tr("Special Timer: ") + q(timer));
}

void ConditionsScreen::applyWeatherMethod() {
    // An empty list reports −1, which is treated as method 0.
    const auto texts = weatherFieldTexts(std::max(0, list(0)->currentIndex()));
    nameLabel(1)->setText(q(texts.barometerCaption));
    nameLabel(3)->setText(q(texts.humidityCaption));
    nameLabel(4)->setText(q(texts.elevationCaption));
    m_helpOverride[1] = texts.barometerHelp;
    m_helpOverride[2] = texts.temperatureHelp;
    m_helpOverride[3] = texts.humidityHelp;
    m_helpOverride[4] = texts.elevationHelp;
    edit(1)->setEnabled(texts.barometerEnabled);
    nameLabel(1)->setEnabled(texts.barometerEnabled);
    edit(4)->setEnabled(texts.elevationEnabled);
    nameLabel(4)->setEnabled(texts.elevationEnabled);
    // The dew-point tooltip goes with calculator 50, the same calculator the button opens for
    // methods 1, 3 and 5.
    m_humidityCalc->setToolTip(texts.humidityCalculator == 50 ? tr("Calculate the dew point")
                                                              : tr("Calculate the relative humidity"));
}

// Each rule shows or enables a row's box (edit or list, whichever it has) together with its name.
// In the starting-line method (list 11), 4 makes the rollout box 13 editable with spin arrows. 5
// and above add depth (12), stagger (14) and the drawing, and grey out box 13, which updateRollout
// fills from the estimate.
void ConditionsScreen::applyVisibility() {
    auto show = [this](int s, bool visible) {
        if (QWidget* w = edit(s) ? static_cast<QWidget*>(edit(s)) : list(s)) w->setVisible(visible);
        nameLabel(s)->setVisible(visible);
    };
    auto enable = [this](int s, bool enabled) {
        if (QWidget* w = edit(s) ? static_cast<QWidget*>(edit(s)) : list(s)) w->setEnabled(enabled);
        nameLabel(s)->setEnabled(enabled);
    };
    enable(5, list(6)->currentIndex() > 0);
    show(10, list(9)->currentIndex() > 0);
    // Spec 16 is shown only for item 5 of list 15.
    show(16, list(15)->currentIndex() == 5);
    const int method = list(11)->currentIndex();
    show(12, method >= 5);
    show(14, method >= 5);
    show(13, method >= 4);
    enable(13, method == 4);
    m_spinUp->setVisible(method >= 4);
    m_spinDown->setVisible(method >= 4);
    m_drawing->setVisible(method >= 5);
    m_rolloutLabel->setVisible(method >= 5);
    m_rolloutNote->setVisible(method < 5);

    // Report type from list 17. Its rows show quantities 19–21 and 23–25. The second row is never
    // shown for type 3 or above, whatever reportRowsShown gives.
    const int type = std::max(0, list(17)->currentIndex());
    const int rows = reportRowsShown(type);
    show(18, reportQuantityShown(type, 1));
    for (int s = 19; s <= 21; ++s)
        show(s, rows >= 1);
    show(22, reportQuantityShown(type, 2));
    for (int s = 23; s <= 25; ++s)
        show(s, rows >= 2 && type < 3);
    m_row1->setVisible(rows >= 1);
    m_row2->setVisible(rows >= 2 && type < 3);
    m_specialCalc->setVisible(type <= 2);
}

// Builds each summary from the quantity list's current text (empty when nothing is chosen) and
// three consecutive stored cells, so callers store before calling it.
void ConditionsScreen::updateRows() {
    const spec::SpecTable& t = m_session.specs;
    auto label = [&](int qty, int first) {
        const std::string quantity =
            list(qty)->currentIndex() >= 0 ? list(qty)->currentText().toStdString() : "";
        return q(reportRowLabel(quantity, t.value(kMenu, first), t.value(kMenu, first + 1),
                                t.value(kMenu, first + 2)));
    };
    m_row1->setText(label(18, 19));
    m_row2->setText(label(22, 23));
}

// Only estimate methods (5 and above) compute anything. Stagger is a list index taken as
// quarter-inches for the drawing, so index 2 is 0.5 in. The estimate is written both into box 13,
// with signals blocked, and straight into kRolloutInches.
void ConditionsScreen::updateRollout(bool warn) {
    const int method = list(11)->currentIndex();
    if (method < 5) return;
    spec::SpecTable& t = m_session.specs;
    const int stagger = std::max(0, list(14)->currentIndex());
    const double depth = base::val(edit(12)->text().toStdString());
    const auto e = estimateRollout(rolloutTireDiameterIn(t), stagger, depth, method);
    {
        const QSignalBlocker block(edit(13));
        edit(13)->setText(q(e.text));
    }
    t.set(spec::kRolloutInches, e.text);
    m_drawing->setEstimate(e, depth, stagger * 0.25);
    // Without a label the estimate text is shown with an inch mark.
    m_rolloutLabel->setText(e.label.empty() ? q(e.text + "\"") : q(e.label));
    m_rolloutLabel->setStyleSheet(e.superClass || e.redLight ? "color: #c00000; font-weight: bold;" : "");
    // The super-class message comes only the first time per screen, since m_superWarned is set
    // here and never cleared in this file.
    if (warn && e.superClass && !m_superWarned) {
        m_superWarned = true;
        m_prompter.message(superClassMessage(depth));
    }
}

// Writes every bound box through the menu writer, then the checked option's index. When no option
// is checked, the special-calculations cell is left as it was.
void ConditionsScreen::store() {
    spec::SpecTable& t = m_session.specs;
    m_fields.store(spec::menuWriter(t, kMenu));
    for (int i = 0; i < 3; ++i)
        if (m_options[static_cast<size_t>(i)]->isChecked())
            t.set(spec::kSpecialCalculations, base::plain(static_cast<double>(i)));
}

void ConditionsScreen::deactivate() {
    store();
    // The screen closes only when the closer reports no child open.
    if (m_closer->free()) close();
}

// The name used in range-check messages. For 1, 3 and 4 it is the label text, which
// applyWeatherMethod may have changed. Spec 16 borrows 15's name, and 23–25 borrow 19–21's (s −
// 4).
std::string ConditionsScreen::checkName(int s) const {
    if (s == 1 || s == 3 || s == 4) return nameLabel(s)->text().toStdString();
    if (s == 16) return spec::displayName(m_meta, 15);
    if (s >= 23 && s <= 25) return spec::displayName(m_meta, s - 4);
    return spec::displayName(m_meta, s);
}

void ConditionsScreen::leaveBox(int s) {
    QLineEdit* e = edit(s);
    // Skips lists, boxes written during a fill, and a leave that happens while a check's prompt is
    // still open.
    if (!e || m_fields.filling() || m_fields.checking()) return;
    m_fields.setChecking(true);
    const std::string entry = m_fields.entryText(s, m_session.specs.get(kMenu, s));
    spec::RangeCheckInput in = spec::rangeInput(m_meta, s, e->text().toStdString(), entry, false, {});
    in.name = checkName(s);
    const spec::RangeEffect effect = spec::runRangeCheck(in, m_prompter, m_session.specs);
    {
        const QSignalBlocker block(e);
        // The checked text goes back with signals blocked, and the binder's entry text is updated
        // to match.
        e->setText(q(effect.text));
    }
    m_fields.setEntryText(s, effect.text);
    // Deferred by a zero timer so the refocus happens after the focus change now under way.
    if (effect.refocus) QTimer::singleShot(0, e, [e] { e->setFocus(); });
    m_fields.setChecking(false);
    store();
    if (s >= 19 && s <= 25) updateRows();
    // Rows 19–25 feed the report summaries, and depth or rollout feeds the estimate, which may
    // warn.
    if (s == 12 || s == 13) updateRollout(true);
}

// Keeps the combo's index in step without re-emitting. previous is −1 when the list was never
// filled, and a choice equal to previous does nothing.
void ConditionsScreen::chooseItem(int s, int index) {
    QComboBox* c = list(s);
    if (!c || m_fields.filling()) return;
    const int previous = m_listIndex.count(s) ? m_listIndex[s] : -1;
    if (c->currentIndex() != index) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(index);
    }
    if (index == previous) return;
    m_session.specsChanged = true;
    // Changing the weather method converts the barometer, humidity and elevation readings to the
    // new method. A first choice with no baseline converts nothing.
    if (s == 0 && previous >= 0) {
        const WeatherEntry before{edit(1)->text().toStdString(), edit(2)->text().toStdString(),
                                  edit(3)->text().toStdString(), edit(4)->text().toStdString()};
        const auto converted = convertWeatherMethod(previous, index, before, m_prompter);
        // When the conversion is refused, the list is put back and nothing is stored.
        if (!converted) {
            const QSignalBlocker block(c);
            c->setCurrentIndex(previous);
            return;
        }
        // Written under a fill scope, as in fill.
        const auto filling = m_fields.fillScope();
        edit(1)->setText(q(converted->barometer));
        edit(3)->setText(q(converted->humidity));
        edit(4)->setText(q(converted->elevation));
    }
    m_listIndex[s] = index;
    store();
    if (s == 0) applyWeatherMethod();
    applyVisibility();
    // Specs 17 and above are the report rows, whose summaries use the list text.
    if (s >= 17) updateRows();
    if (s == 11 || s == 14) updateRollout(true);
}

// Does nothing below method 4. Method 4 steps the rollout box 13 directly, and methods 5 and above
// step the depth box 12, from which the estimate then recomputes 13. The text is set in code, so
// the changed flag is set here.
void ConditionsScreen::spin(bool up) {
    const int method = list(11)->currentIndex();
    if (method < 4) return;
    QLineEdit* e = edit(method >= 5 ? 12 : 13);
    e->setText(q(spinStep(e->text().toStdString(), up)));
    m_session.specsChanged = true;
    store();
    updateRollout(true);
}

// Enables only the button of the chosen series, shows the options' shared help and stores the
// choice.
void ConditionsScreen::chooseSpecial(int option) {
    m_options[static_cast<size_t>(option)]->setChecked(true);
    m_autoOptimize->setEnabled(option == 1);
    m_chain->setEnabled(option == 2);
    m_fields.helpLabel()->setText(q(std::string(kSpecialOptionHelp)));
    m_session.specsChanged = true;
    store();
}

void ConditionsScreen::closeEvent(QCloseEvent* event) {
    // The closing flag makes the store happen only once, even if closeEvent arrives again.
    if (!m_fields.closing()) {
        m_fields.setClosing();
        store();
    }
    QDialog::closeEvent(event);
}

} // namespace lw::app::ui
