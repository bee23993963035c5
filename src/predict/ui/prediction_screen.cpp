/*
 * Runs the Dial In and Throttle Stop prediction screen, one dialog whose kind decides which
 * columns, menu items and options appear. Spec boxes come from a field binder tied to the
 * session's changed flag. store copies them into the session's spec table before anything reads
 * it, and fill, applyWeatherMethod and applyLayout bring the boxes back after the table changes.
 * Menu commands confirm, store, change the table, then refill inside keepingChangedFlag, and
 * predict stores before running the session prediction. Child windows open inside the focus-loss
 * closer's whileChild; losing focus otherwise stores and may close the screen.
 */
#include "predict/ui/prediction_screen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/prediction.h"
#include "base/build_info.h"
#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "platform/focus_closer.h"
#include "platform/key_filter.h"
#include "platform/print_image.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"
#include "sim/air_entry.h"
#include "spec/catalogue.h"
#include "spec/list_file.h"
#include "spec/manual_pages.h"
#include "spec/menu_cells.h"
#include "spec/range_check.h"

namespace lw::predict::ui {

using platform::q;

namespace {

namespace ps = specs;

// The most characters of comment text kept on store; the cut is made before line ends become CRLF.
constexpr int kCommentLimit = 200;
constexpr int kHelpTopic = 550;

const char* const kRunNoteTwo = "Note:  For good accuracy, Throttle Stops for Run 1 and Run 2 must produce "
                                "ETs that are at least .3 seconds "
                                "different.";
const char* const kRunNoteOne =
    "Note:  Click on Options, then Help for info on using only 1 Throttle Stop run.";
const char* const kFactorPrompt = "For Run 1, enter the Adjustment Factor below from a previous set of runs.";

// Maps a spec number to its row in the run table. Run 2's specs 20–28 give rows 0–8 and the
// Predicted column's 9–14 give rows 0–5, so 24 gives 4, the same row as Run 1's spec 4; any other
// number is its own row. Help and range checks read metadata by this row.
int rowOf(int s) {
    if (s >= 20 && s <= 28) return s - 20;
    if (s >= 9 && s <= 14) return s - 9;
    return s;
}

} // namespace

// The field binder is given the session's changed flag, which keepingChangedFlag preserves around
// refills.
PredictionScreen::PredictionScreen(app::Session& session, base::Prompter& prompter, PredictionKind kind,
                                   QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_kind(kind), m_menu(menuOf(kind)),
      m_fields(session.specsChanged) {
    setObjectName(kind == PredictionKind::DialIn ? "dialIn" : "throttleStop");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 4, 10, 8);
    auto* bar = new QMenuBar(this);
    buildMenus(bar);
    outer->setMenuBar(bar);
    outer->addWidget(buildColumns(), 1);

    QLabel* help = platform::FieldBinder::makeHelpLabel(this, 44);
    m_fields.setHelp(help, [this](int s) { return helpFor(s); });
    m_fields.onLeave([this](int s) { leaveBox(s); });
    outer->addWidget(help);

    // Losing focus calls deactivate, which stores and may close the screen.
    platform::KeyboardFilter::install(this);
    m_closer = new platform::FocusLossCloser(this, [this] { deactivate(); });
}

// Actions are looked up by the object names given in buildMenus; an unknown name gives nullptr.
QAction* PredictionScreen::findAction(const QString& name) const {
    const auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

void PredictionScreen::buildMenus(QMenuBar* bar) {
    const bool di = m_kind == PredictionKind::DialIn;
    // Each added action is also recorded in m_actions under its object name, which findAction
    // reads.
    auto add = [this](QMenu* menu, const char* name, const QString& text, std::function<void()> f) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(f));
        m_actions[name] = a;
        return a;
    };
    QAction* exitTop = bar->addAction(tr("Exit   "));
    connect(exitTop, &QAction::triggered, this, [this] { close(); });

    QMenu* file = bar->addMenu(tr("File"));
    add(file, "new", tr("New"), [this] { newEntries(); });
    add(file, "open", tr("Open"), [this] { openFile(); });
    add(file, "save", tr("Save"), [this] { save(); });
    add(file, "saveAs", tr("Save As"), [this] { saveAs(); });
    file->addSeparator();
    add(file, "print", tr("Print"), [this] { print(); });
    file->addSeparator();
    add(file, "exit", tr("Exit"), [this] { close(); });

    QMenu* edit = bar->addMenu(tr("Edit"));
    add(edit, "clearAll", tr("Clear All Entries"), [this] { clearPart(ClearPart::All); });
    add(edit, "clearRun1", di ? tr("Clear Previous Run") : tr("Clear Previous Run (Run #1)"),
        [this] { clearPart(ClearPart::Run1); });
    // Items about a second previous run are built for both kinds but hidden on the dial-in screen.
    add(edit, "clearRun2", tr("Clear Previous Run (Run #2)"), [this] {
        clearPart(ClearPart::Run2);
    })->setVisible(!di);
    add(edit, "clearPredicted", tr("Clear Predicted Run"), [this] { clearPart(ClearPart::Predicted); });
    edit->addSeparator();
    add(edit, "copy12", tr("Copy Run #1 to Run #2"), [this] {
        copyColumn(Column::Run1, Column::Run2);
    })->setVisible(!di);
    add(edit, "copy1P", di ? tr("Copy Previous Run to Predicted Run") : tr("Copy Run #1 to Predicted Run"),
        [this] { copyColumn(Column::Run1, Column::Predicted); });
    add(edit, "copy2P", tr("Copy Run #2 to Predicted Run"), [this] {
        copyColumn(Column::Run2, Column::Predicted);
    })->setVisible(!di);

    m_options = bar->addMenu(tr("Options"));
    m_useTwo =
        add(m_options, "useTwo", tr("Use Two Previous Throttle Stop Runs"), [this] { setOneRun(false); });
    m_useOne =
        add(m_options, "useOne", tr("Use One Previous Throttle Stop Run"), [this] { setOneRun(true); });
    m_useTwo->setCheckable(true);
    m_useOne->setCheckable(true);
    // The factor item only shows a caption; its text is rebuilt each time the Options menu opens,
    // from the factor box and the last shown factor.
    m_factorItem = add(m_options, "factor", tr("Current TS Factor ="), [] {});
    add(m_options, "oneRunHelp", tr("Help for Using One Throttle Stop Run"), [this] { showOneRunHelp(); });
    // Options is hidden on the dial-in screen; setOneRun ignores dial-in as well.
    m_options->menuAction()->setVisible(!di);
    connect(m_options, &QMenu::aboutToShow, this, [this] { m_factorItem->setText(factorCaption()); });

    QMenu* adv = bar->addMenu(tr("Advance"));
    add(adv, "advanceAll", tr("Advance All: 2 to 1 && Pred. to 2"), [this] {
        advance(true, Column::Run2);
    })->setVisible(!di);
    add(adv, "advance21", tr("Advance: Run #2 to Run #1"), [this] {
        advance(false, Column::Run2);
    })->setVisible(!di);
    add(adv, "advanceP", di ? tr("Advance:  Predicted to Previous") : tr("Advance: Predicted to Run #2"),
        [this] { advance(false, Column::Predicted); });

    QAction* update = bar->addAction(tr("Update Prediction   "));
    update->setObjectName("update");
    m_actions["update"] = update;
    connect(update, &QAction::triggered, this, [this] { predict(); });
    QAction* station = bar->addAction(tr("Weather Station   "));
    station->setObjectName("weatherStation");
    m_actions["weatherStation"] = station;
    connect(station, &QAction::triggered, this, [this] { openWeatherStation(); });
    QAction* helpAction = bar->addAction(tr("Help"));
    m_actions["help"] = helpAction;
    connect(helpAction, &QAction::triggered, this, [this] {
        // Help opens inside whileChild, like every child window here, so deactivate does not close
        // the screen while it is open.
        m_closer->whileChild([&] {
            if (showHelp) showHelp(*this, kHelpTopic);
        });
    });
}

QWidget* PredictionScreen::buildColumns() {
    const bool ts = m_kind == PredictionKind::ThrottleStop;
    auto* body = new QWidget(this);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(12);

    // Runs take three parts of the width and the right-hand column two.
    columns->addWidget(buildRunsGroup(body, ts), 3);

    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(buildPredictedGroup(body));
    right->addWidget(buildGeneralGroup(body));
    right->addStretch(1);
    columns->addLayout(right, 2);
    return body;
}

// A spec's number box in a column: edits mark the screen changed.
QLineEdit* PredictionScreen::numberEdit(int s, QWidget* parent) {
    // textEdited fires on typing but not on setText during fills, so only the user's edits clear
    // the result.
    QLineEdit* e = m_fields.addEdit(s, parent);
    e->setMaximumWidth(110);
    e->setAlignment(Qt::AlignRight);
    connect(e, &QLineEdit::textEdited, this, [this] { userEdited(); });
    return e;
}

QComboBox* PredictionScreen::listEdit(int s, QWidget* parent) {
    QComboBox* c = m_fields.addList(s, parent, [this](int spec, int i) { chooseItem(spec, i); });
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(11);
    return c;
}

QGroupBox* PredictionScreen::buildRunsGroup(QWidget* body, bool ts) {
    // The runs side by side, one row per figure, so a racer reads across from the old run to the new one.
    auto* runs = new QGroupBox(tr("Runs"), body);
    runs->setFocusPolicy(Qt::ClickFocus);
    auto* grid = new QGridLayout(runs);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(5);
    auto header = [&](const QString& text, int col) {
        auto* l = new QLabel(text, runs);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, 0, col);
        return l;
    };
    // Run 2's header is built for both kinds and hidden unless throttle stop; applyLayout finds it
    // again by its text.
    header(ts ? tr("Previous Run #1") : tr("Previous Run"), 1);
    QLabel* run2Header = header(tr("Previous Run #2"), 2);
    header(tr("Predicted Run"), 3);
    run2Header->setVisible(ts);

    const int gridRow = addRunRows(runs, grid, ts);
    // One previous run: Run 1's figures give way to the factor of an earlier pair.
    m_factorLabel = new QLabel(tr(kFactorPrompt), runs);
    m_factorLabel->setWordWrap(true);
    m_factorLabel->setMaximumWidth(170);
    grid->addWidget(m_factorLabel, 1, 1, 4, 1, Qt::AlignTop);
    m_factorRow = new QWidget(runs);
    auto* fr = new QVBoxLayout(m_factorRow);
    fr->setContentsMargins(0, 0, 0, 0);
    fr->addWidget(m_fields.addName(ps::kFactor, m_factorRow));
    fr->addWidget(numberEdit(ps::kFactor, m_factorRow));
    grid->addWidget(m_factorRow, 5, 1, 3, 1, Qt::AlignTop);
    m_runNote = new QLabel(runs);
    m_runNote->setWordWrap(true);
    m_runNote->setStyleSheet("color: #303030;");
    // The notes go after the last run row, and the stretch row below them keeps the rows packed at
    // the top.
    grid->addWidget(m_runNote, gridRow, 0, 1, 4);
    m_sixtyNote = new QLabel(runs);
    m_sixtyNote->setObjectName("sixtyFtNote");
    m_sixtyNote->setWordWrap(true);
    m_sixtyNote->setStyleSheet("color: #a00000;");
    m_sixtyNote->setVisible(false);
    grid->addWidget(m_sixtyNote, gridRow + 1, 0, 1, 4);
    grid->setRowStretch(gridRow + 2, 1);
    return runs;
}

// One row per figure, its name then a box in each column; returns the grid row after the last.
int PredictionScreen::addRunRows(QGroupBox* runs, QGridLayout* grid, bool ts) {
    // Grid row 0 holds the headers, so the figures start at grid row 1.
    int gridRow = 1;
    for (int row = 0; row <= ps::kEt; ++row, ++gridRow) {
        // A dial-in run has no throttle stop: no row for it, so the times sit right under the wind.
        if (!ts && row == ps::kThrottleStop) {
            // The decrement before continue cancels the loop's increment, so the next figure takes
            // this grid row.
            --gridRow;
            continue;
        }
        grid->addWidget(m_fields.addName(row, runs), gridRow, 0);
        // A row's three spec numbers are row for Run 1, 20 + row for Run 2 and 9 + row for
        // Predicted; for row 2 they are 2, 22 and 11. Rows past the wind direction get -1 for
        // Predicted and no box there.
        const int cols[] = {row, 20 + row, row <= ps::kWindDirection ? 9 + row : -1};
        for (int c = 0; c < 3; ++c) {
            const int s = cols[c];
            if (s < 0) continue;
            QWidget* field =
                isPredictionList(s) ? static_cast<QWidget*>(listEdit(s, runs)) : numberEdit(s, runs);
            if (row == ps::kMoisture) {
                // The humidity calculator sits beside each column's moisture box.
                auto* cell = new QWidget(runs);
                auto* h = new QHBoxLayout(cell);
                h->setContentsMargins(0, 0, 0, 0);
                h->setSpacing(2);
                // The field moves into the wrapper cell, and the cell takes the grid slot;
                // applyLayout hides the wrapper along with the button.
                field->setParent(cell);
                h->addWidget(field);
                auto* b = new QToolButton(cell);
                b->setText("...");
                b->setObjectName(QString("humidityCalc%1").arg(c));
                m_fields.watchButton(b);
                const Column column = c == 0 ? Column::Run1 : c == 1 ? Column::Run2 : Column::Predicted;
                connect(b, &QToolButton::clicked, this, [this, column] { openHumidityCalculator(column); });
                h->addWidget(b);
                h->addStretch(1);
                // Buttons are kept by column index 0–2 for applyLayout and applyWeatherMethod.
                m_humidityButtons[static_cast<size_t>(c)] = b;
                grid->addWidget(cell, gridRow, c + 1);
            } else {
                grid->addWidget(field, gridRow, c + 1);
            }
            if (c == 1) field->installEventFilter(this); // double click copies Run 1's value
        }
    }
    return gridRow;
}

QGroupBox* PredictionScreen::buildPredictedGroup(QWidget* body) {
    auto* predicted = new QGroupBox(tr("Predicted Run"), body);
    auto* pg = new QGridLayout(predicted);
    pg->setVerticalSpacing(5);
    int r = 0;
    // Each of these specs becomes a list or a number box, as isPredictionList says.
    for (int s : {ps::kSixtyFtChoice, ps::kPredictedSixtyFt, ps::kSafetyMargin}) {
        pg->addWidget(m_fields.addName(s, predicted), r, 0);
        pg->addWidget(isPredictionList(s) ? static_cast<QWidget*>(listEdit(s, predicted))
                                          : numberEdit(s, predicted),
                      r++, 1);
    }
    m_resultCaption = new QLabel(predicted);
    m_resultCaption->setObjectName("resultCaption");
    QFont cf = m_resultCaption->font();
    cf.setBold(true);
    cf.setPointSizeF(cf.pointSizeF() * 1.2);
    m_resultCaption->setFont(cf);
    pg->addWidget(m_resultCaption, r++, 0, 1, 2);
    auto* resultRow = new QHBoxLayout;
    m_result = new QLabel(predicted);
    m_result->setObjectName("result");
    m_result->setMinimumSize(200, 64);
    m_result->setAlignment(Qt::AlignCenter);
    QFont rf = m_result->font();
    rf.setBold(true);
    rf.setPointSizeF(rf.pointSizeF() * 3.0);
    m_result->setFont(rf);
    m_result->setStyleSheet("QLabel { background: #10233d; color: #ffd23f; border: 2px solid #5a6f8f; "
                            "border-radius: 6px; }");
    m_result->setToolTip(tr("Click to update the prediction"));
    // Presses on the result label reach eventFilter, where any press runs predict.
    m_result->installEventFilter(this);
    resultRow->addWidget(m_result, 1);
    m_resultButton = new QPushButton(tr("Update"), predicted);
    m_resultButton->setObjectName("updateButton");
    m_resultButton->setAutoDefault(false);
    // Update describes what it works out: the help shows the predicted figure's tag, not a blank.
    m_fields.watchButton(m_resultButton, specs::kResult);
    connect(m_resultButton, &QPushButton::clicked, this, [this] { predict(); });
    resultRow->addWidget(m_resultButton);
    pg->addLayout(resultRow, r++, 0, 1, 2);
    return predicted;
}

QGroupBox* PredictionScreen::buildGeneralGroup(QWidget* body) {
    auto* general = new QGroupBox(tr("General Specs and Comments"), body);
    auto* gg = new QGridLayout(general);
    gg->setVerticalSpacing(5);
    int r = 0;
    gg->addWidget(m_fields.addName(ps::kWeatherMethod, general), r++, 0, 1, 2);
    QComboBox* method = listEdit(ps::kWeatherMethod, general);
    method->setMinimumContentsLength(30);
    gg->addWidget(method, r++, 0, 1, 2);
    for (int s : {ps::kIndex, ps::kStartTime}) {
        gg->addWidget(m_fields.addName(s, general), r, 0);
        gg->addWidget(numberEdit(s, general), r++, 1);
    }
    gg->addWidget(new QLabel(tr("Comments:"), general), r++, 0, 1, 2);
    m_comment = new QPlainTextEdit(general);
    m_comment->setObjectName("comment");
    m_comment->setMaximumHeight(70);
    // Typing a comment marks the set changed but, unlike a number edit, leaves the shown result in
    // place; fills are not counted.
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_fields.filling()) m_session.specsChanged = true;
    });
    gg->addWidget(m_comment, r++, 0, 1, 2);
    return general;
}

std::string PredictionScreen::helpFor(int s) const {
    // The manual pages are read from the program folder on each call, and Run 2 and Predicted
    // specs use the help tag of their Run 1 row.
    const spec::ManualPages pages = spec::readManualPages(m_session.programFolder);
    return spec::resolvePageRefs(predictionHelpText(m_kind, s, m_meta.at(rowOf(s)).helpTag), pages);
}

void PredictionScreen::activate() {
    // Everything the screen loads goes inside keepingChangedFlag, so loading does not by itself
    // count as an edit.
    m_fields.keepingChangedFlag([this] {
        m_meta = app::predictionMetadata(m_session.programFolder);
        if (m_kind == PredictionKind::ThrottleStop) app::loadThrottleStopMode(m_session);
        // One-run mode applies only to throttle stop; dial-in always starts with it off.
        m_oneRun = m_kind == PredictionKind::ThrottleStop && m_session.prediction.oneRun;
        for (auto& [s, l] : m_fields.names())
            l->setText(q(app::predictionSpecCaption(m_meta, 0, s)));
        // The factor's caption is fixed text rather than a metadata caption.
        nameLabel(ps::kFactor)->setText(tr("Adjustment Factor"));
        m_resultCaption->setText(m_kind == PredictionKind::DialIn ? tr("Dial In, Sec") : tr("Throttle Stop"));
        fill();
        applyWeatherMethod();
        applyLayout();
        refreshCaption();
        // The last figure shown is kept in the session, so reopening the screen shows it again
        // until something clears it.
        m_result->setText(q(app::shownPrediction(m_session, m_kind)));
    });
    // Beginner help: once per program run, and the left-over notice once per kind.
    if (m_session.beginnerLevel) {
        if (!m_session.prediction.instantHelpTipShown) {
            m_session.prediction.instantHelpTipShown = true;
            m_prompter.message(
                "Click on any spec name or text entry box and a brief description (and page # in the "
                "manual for more help) is printed in blue in the Help box at the bottom of this menu.",
                "Tip on Instant Help");
        }
        // Index 0 is dial-in and index 1 throttle stop.
        bool& shown = m_session.prediction.leftOverNoticeShown[m_kind == PredictionKind::DialIn ? 0 : 1];
        if (!shown) {
            shown = true;
            const std::string session = m_kind == PredictionKind::DialIn ? "Dial In" : "Throttle Stop";
            m_prompter.message(
                std::string("Entries in this menu are left over from the last time this menu was used "
                            "and may not be related to the current vehicle specs in the other menus.") +
                    base::kCr + base::kCr +
                    "Click on File and then New, or Edit and Clear Entries to clear out these "
                    "entires." +
                    base::kCr + base::kCr +
                    "You can also click on File and then Open to load in specs from a previous " + session +
                    " session.",
                "Beginner Level Help");
        }
    }
}

void PredictionScreen::fill() {
    // While the fill scope lives, the binder reports filling, so the changes below are not taken
    // as user edits or range checks.
    const auto filling = m_fields.fillScope();
    spec::SpecTable& t = m_session.specs;
    // A set never given a weather method reads the weather as the conditions menu does.
    if (base::trim(t.get(m_menu, ps::kWeatherMethod)).empty())
        t.set(m_menu, ps::kWeatherMethod, t.get(spec::kWeatherMethod));
    m_fields.fillEdits(spec::menuReader(t, m_menu));
    for (auto& [s, c] : m_fields.lists()) {
        auto built = spec::buildList(m_session.programFolder, t, m_menu, s, false);
        // A list whose build reports an error is still filled with what came back, after the error
        // is shown.
        if (built.error) m_prompter.ask(*built.error);
        m_fields.fillList(s, built.items, built.selected, 360);
        // m_listIndex records each list's filled choice; chooseItem compares new choices against
        // it.
        m_listIndex[s] = built.selected;
    }
    // The blocker keeps textChanged from flagging the set as changed; stored comments use CRLF
    // line ends while the box uses LF.
    const QSignalBlocker block(m_comment);
    QString comment = q(app::kindComment(m_session, m_kind));
    comment.replace("\r\n", "\n");
    m_comment->setPlainText(comment);
}

void PredictionScreen::applyWeatherMethod() {
    // No choice (-1) is read as the first method.
    const int method = std::max(0, list(ps::kWeatherMethod)->currentIndex());
    const ColumnCaptions c = columnCaptions(method);
    nameLabel(ps::kBarometer)->setText(q(c.barometer));
    nameLabel(ps::kMoisture)->setText(q(c.moisture));
    nameLabel(ps::kElevation)->setText(q(c.elevation));
    // Spec numbers 0, 9 and 20 start the Run 1, Predicted and Run 2 columns, so every column's
    // barometer and elevation boxes follow the method.
    for (int base : {0, 9, 20}) {
        edit(base + ps::kBarometer)->setEnabled(c.barometerEnabled);
        edit(base + ps::kElevation)->setEnabled(c.elevationEnabled);
    }
    nameLabel(ps::kBarometer)->setEnabled(c.barometerEnabled);
    nameLabel(ps::kElevation)->setEnabled(c.elevationEnabled);
    // The tooltip names dew point or relative humidity, according to dewPointMethod for the chosen
    // method.
    for (QToolButton* b : m_humidityButtons)
        b->setToolTip(dewPointMethod(method) ? tr("Calculate the dew point")
                                             : tr("Calculate the relative humidity"));
}

void PredictionScreen::applyLayout() {
    const bool ts = m_kind == PredictionKind::ThrottleStop;
    const bool one = ts && m_oneRun;
    // Run 1's column: hidden in one-run mode, where the factor takes its place.
    for (int s = 0; s <= ps::kEt; ++s) {
        // Run 1's boxes show unless in one-run mode, with its throttle stop box only for throttle
        // stop; Run 2's boxes show only for throttle stop.
        if (QWidget* w = m_fields.control(s)) w->setVisible(!one && (ts || s != ps::kThrottleStop));
        if (QWidget* w = m_fields.control(20 + s)) w->setVisible(ts);
    }
    m_humidityButtons[0]->setVisible(!one);
    m_humidityButtons[1]->setVisible(ts);
    // The moisture boxes sit in wrapper cells, so the wrappers are hidden along with the buttons.
    m_humidityButtons[0]->parentWidget()->setVisible(!one);
    m_humidityButtons[1]->parentWidget()->setVisible(ts);
    if (QLabel* l = nameLabel(ps::kThrottleStop)) l->setVisible(ts);
    m_factorLabel->setVisible(one);
    m_factorRow->setVisible(one);
    for (int s : {ps::kIndex, ps::kStartTime}) {
        edit(s)->setVisible(ts);
        nameLabel(s)->setVisible(ts);
    }
    // Run 2's header has no stored pointer, so it is found by its translated text.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == tr("Previous Run #2")) l->setVisible(ts);
    m_runNote->setVisible(ts);
    m_runNote->setText(one ? tr(kRunNoteOne) : tr(kRunNoteTwo));
    m_useOne->setChecked(one);
    m_useTwo->setChecked(!one);
    // Wind speed only with a wind direction; the typed 60 ft only when chosen.
    for (int s : {4, 13, 24})
        edit(s)->setEnabled(list(s + 1)->currentIndex() > 0);
    // The typed 60 ft box opens when the 60 ft choice is at index 1 or later.
    edit(ps::kPredictedSixtyFt)->setEnabled(list(ps::kSixtyFtChoice)->currentIndex() >= 1);
}

void PredictionScreen::refreshCaption() {
    setWindowTitle(q(predictionCaption(m_kind, app::kindFileName(m_session, m_kind))));
}

// A list gives its chosen index written as a number; no choice, or a spec with no control, gives
// an empty string.
std::string PredictionScreen::fieldText(int s) const {
    if (QLineEdit* e = edit(s)) return e->text().toStdString();
    if (QComboBox* c = list(s))
        return c->currentIndex() < 0 ? std::string() : base::plain(double(c->currentIndex()));
    return {};
}

void PredictionScreen::store() {
    spec::SpecTable& t = m_session.specs;
    // A list with nothing chosen stays blank in the menu, as the files keep it.
    m_fields.store(spec::menuWriter(t, m_menu), [this](int s) { return !list(s); });
    // Each list is written as its index text, blank when nothing is chosen.
    for (const auto& [s, c] : m_fields.lists())
        t.set(m_menu, s, fieldText(s));
    // The cut counts characters before the LF ends become CRLF, so the stored text can be longer
    // by its line count.
    QString comment = m_comment->toPlainText().left(kCommentLimit);
    comment.replace("\n", "\r\n");
    app::kindComment(m_session, m_kind) = comment.toStdString();
    // Throttle stop also saves one-run mode with the session.
    if (m_kind == PredictionKind::ThrottleStop) {
        m_session.prediction.oneRun = m_oneRun;
        app::storeThrottleStopMode(m_session);
    }
}

// Clears the figure on screen, the copy the session keeps for reopening, and the factor the
// Options caption shows.
void PredictionScreen::clearResult() {
    m_result->clear();
    app::shownPrediction(m_session, m_kind).clear();
    m_shownFactor.reset();
}

QString PredictionScreen::resultText() const {
    return m_result->text();
}

void PredictionScreen::userEdited() {
    // Fills set text themselves and are not edits.
    if (m_fields.filling()) return;
    clearResult();
    m_session.specsChanged = true;
}

PredictionOutcome PredictionScreen::predict(bool live) {
    // While a run is in progress, a second call returns an empty outcome, for example a click on
    // the result during the run.
    if (m_predicting) return {};
    m_predicting = true;
    // store runs first because the prediction reads the session's spec table, not the boxes.
    store();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    app::PredictionRunOptions o;
    o.live = live;
    o.run = runFunction;
    o.persistence = persistence;
    // The live refresh runs without a progress window.
    if (!live && showProgress) o.observer = showProgress(*this);
    // Between runs, all events except user input are processed, so windows repaint without taking
    // clicks or keys.
    o.afterRun = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    const PredictionOutcome out = app::runSessionPrediction(m_session, m_prompter, m_kind, o);
    if (o.observer && closeProgress) closeProgress();
    QApplication::restoreOverrideCursor();
    m_result->setText(out.hasResult ? q(base::trim(out.text)) : QString());
    // The factor is kept only alongside a result; factorCaption uses it while the result is shown.
    m_shownFactor = out.hasResult ? out.factor : std::nullopt;
    m_sixtyNote->setText(q(out.sixtyFtNote));
    m_sixtyNote->setVisible(!out.sixtyFtNote.empty());
    // When the run reports a changed race length, the boxes are filled again from the table.
    if (out.raceLengthChanged) fill();
    m_predicting = false;
    return out;
}

bool PredictionScreen::confirm(const std::string& title, const std::string& text, bool noDefault) {
    return m_closer->whileChild([&] {
        // The answer counts as yes only for Yes; noDefault sets the prompt's last field to 2
        // instead of 1.
        return m_prompter.ask({title, text, base::Buttons::YesNo, base::Icon::Warning, noDefault ? 2 : 1}) ==
               base::Answer::Yes;
    });
}

void PredictionScreen::newEntries() {
    // New asks the same question as Clear All Entries and does the same.
    clearPart(ClearPart::All);
}

void PredictionScreen::clearPart(ClearPart part) {
    if (!confirm(std::string(kClearTitle), clearQuestion(part), true)) return;
    // store comes first, so clearing acts on what is on screen, including unsaved typing.
    store();
    clearEntries(m_session.specs, m_menu, part);
    // Clearing everything starts a new set: no comment, no file, two previous runs.
    if (part == ClearPart::All) {
        app::kindComment(m_session, m_kind).clear();
        app::kindFileName(m_session, m_kind).clear();
        m_oneRun = false;
        m_session.prediction.oneRun = false;
    }
    m_session.specsChanged = true;
    clearResult();
    // The refill goes inside keepingChangedFlag, so the changed flag set above stays set.
    m_fields.keepingChangedFlag([this] {
        fill();
        applyWeatherMethod();
        applyLayout();
        refreshCaption();
    });
}

void PredictionScreen::copyColumn(Column from, Column to) {
    if (!confirm(std::string(kCopyTitle), copyQuestion(m_kind, from, to), false)) return;
    store();
    copyEntries(m_session.specs, m_menu, from, to);
    m_session.specsChanged = true;
    clearResult();
    // A copy leaves the weather method as it was, so only fill and applyLayout are run.
    m_fields.keepingChangedFlag([this] {
        fill();
        applyLayout();
    });
}

void PredictionScreen::advance(bool all, Column from) {
    if (!confirm(std::string(kAdvanceTitle), advanceQuestion(advanceWhat(m_kind, all, from)), false)) return;
    store();
    // The shown prediction is read before any clearing, as advanceEntries takes it as text.
    const std::string prediction = m_result->text().toStdString();
    if (m_kind == PredictionKind::DialIn) {
        advanceEntries(m_session.specs, m_menu, m_kind, Column::Predicted, Column::Run1, prediction);
    } else {
        // Run 2 moves into Run 1 before Predicted moves into Run 2, so Advance All carries the old
        // Run 2 forward; the other order would overwrite Run 2 before it moved.
        if (all || from == Column::Run2)
            advanceEntries(m_session.specs, m_menu, m_kind, Column::Run2, Column::Run1, prediction);
        if (all || from == Column::Predicted)
            advanceEntries(m_session.specs, m_menu, m_kind, Column::Predicted, Column::Run2, prediction);
    }
    m_session.specsChanged = true;
    // Only moving the Predicted column clears the result; Run 2 to Run 1 keeps it.
    if (all || from == Column::Predicted) clearResult();
    m_fields.keepingChangedFlag([this] {
        fill();
        applyLayout();
    });
}

void PredictionScreen::setOneRun(bool one) {
    // Dial-in has no one-run mode, so the call does nothing.
    if (m_kind != PredictionKind::ThrottleStop) return;
    m_oneRun = one;
    m_session.prediction.oneRun = one;
    clearResult();
    applyLayout();
}

bool PredictionScreen::oneRun() const {
    return m_oneRun;
}

QString PredictionScreen::factorCaption() const {
    // The last run's factor counts only while a result is on screen; otherwise only the factor
    // box's text is passed.
    return q(predict::factorCaption(m_oneRun, base::trim(fieldText(ps::kFactor)),
                                    m_result->text().isEmpty() ? std::nullopt : m_shownFactor));
}

void PredictionScreen::showOneRunHelp() {
    // A help file that can't be read gives an empty viewer, as the lines default to none.
    const auto lines = base::readLines(base::resolve(m_session.programFolder, "\\LWPHELP\\HLPts1rn.TXT"));
    QString text;
    for (const auto& l : lines.value_or(std::vector<std::string>{}))
        text += q(l) + "\n";
    m_closer->whileChild([&] {
        QDialog viewer(this);
        viewer.setObjectName("oneRunHelp");
        viewer.setWindowTitle(tr("Using One Throttle Stop Run"));
        auto* v = new QVBoxLayout(&viewer);
        auto* box = new QPlainTextEdit(text, &viewer);
        box->setReadOnly(true);
        box->setFont(QFont("Monospace"));
        box->setMinimumSize(620, 420);
        v->addWidget(box);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &viewer);
        connect(buttons, &QDialogButtonBox::rejected, &viewer, &QDialog::reject);
        v->addWidget(buttons);
        // With LW_NO_MODAL set, the viewer is shown without exec instead of running modally.
        if (qEnvironmentVariableIsSet("LW_NO_MODAL"))
            viewer.show();
        else
            viewer.exec();
    });
}

void PredictionScreen::openFile() {
    // store comes first, so the file list starts from the screen's current entries.
    store();
    if (!openFileList) return;
    const bool opened = m_closer->whileChild([&] { return openFileList(*this); });
    // Only a file that was actually opened clears the result and reloads everything through
    // activate.
    if (opened) {
        clearResult();
        activate();
    }
}

bool PredictionScreen::save() {
    store();
    const bool ok =
        m_closer->whileChild([&] { return app::savePredictionFile(m_session, m_prompter, m_kind); });
    return ok;
}

void PredictionScreen::saveAs() {
    store();
    if (!openNameBox) return;
    m_closer->whileChild([&] {
        // The caption shows the file name, so it is refreshed only when the name box succeeds.
        if (openNameBox(*this)) refreshCaption();
    });
}

bool PredictionScreen::print() {
    store();
    // The help box carries the printout's header while the screen's image is taken.
    QLabel* help = m_fields.helpLabel();
    // The help label's text is swapped for the header while the image is taken and put back
    // afterward, so the printout carries the version, the file name and the kind.
    const QString oldHelp = help->text();
    const std::string header = std::string("Launchwise Pro   version ") + base::kVersion +
                               "\n[ File: " + app::kindFileName(m_session, m_kind) + " ]\n" +
                               std::string(kindName(m_kind)) + " Prediction";
    help->setText(q(header) + "\n" + tr("Comments:     ") + m_comment->toPlainText());
    const bool printed = m_closer->whileChild([&] { return platform::printWindowImage(*this); });
    help->setText(oldHelp);
    return printed;
}

void PredictionScreen::openWeatherStation() {
    store();
    if (!openWeather) return;
    m_closer->whileChild([&] { openWeather(*this); });
}

void PredictionScreen::openHumidityCalculator(Column column) {
    store();
    if (!openCalculator) return;
    // The calculator is given the chosen weather method, with -1 read as 0; when it finishes, the
    // result is cleared and the boxes are refilled from the table.
    const int method = std::max(0, list(ps::kWeatherMethod)->currentIndex());
    m_closer->whileChild([&] {
        openCalculator(*this, humidityCalculator(m_kind, column, method), [this] {
            clearResult();
            m_fields.keepingChangedFlag([this] { fill(); });
        });
    });
}

void PredictionScreen::loadWeather(Column column, const std::vector<weather::ColumnText>& texts,
                                   bool screenOnly) {
    // Each text's offset is added to the column's first spec number.
    const int base = columnBase(column);
    for (const auto& t : texts) {
        const int s = base + t.offset;
        // With screenOnly, only the boxes change, not the spec table or the changed flag.
        if (!screenOnly) m_session.specs.set(m_menu, s, t.text);
        const auto filling = m_fields.fillScope();
        if (QLineEdit* e = edit(s)) e->setText(q(t.text));
        if (QComboBox* c = list(s)) {
            const QSignalBlocker block(c);
            // A list takes the text's whole number clamped from -1 to its last index, so "7" on a
            // four-item list picks index 3 and a negative number picks no item.
            c->setCurrentIndex(
                std::clamp(static_cast<int>(base::Int(base::val(t.text))), -1, c->count() - 1));
            m_listIndex[s] = c->currentIndex();
        }
    }
    if (!screenOnly) m_session.specsChanged = true;
    applyLayout();
}

void PredictionScreen::leaveBox(int s) {
    QLineEdit* e = edit(s);
    // Only number boxes are checked. Fills and a check already running are skipped, because the
    // check's prompts can move the focus and start another leave.
    if (!e || m_fields.filling() || m_fields.checking()) return;
    m_fields.setChecking(true);
    const std::string entry = m_fields.entryText(s, m_session.specs.get(m_menu, s));
    spec::RangeCheckInput in = spec::rangeInput(m_meta, rowOf(s), e->text().toStdString(), entry, false, {});
    // The factor is checked against kFactorMinimum and kFactorMaximum instead of its row's limits.
    if (s == ps::kFactor) {
        in.minimum = kFactorMinimum;
        in.maximum = kFactorMaximum;
    }
    // A Run 2 or Predicted field names itself with Run 1's caption.
    in.name = nameLabel(rowOf(s)) ? nameLabel(rowOf(s))->text().toStdString() : std::string();
    // A spec numbered past kEt that has its own name label uses that caption instead.
    if (QLabel* own = nameLabel(s); own && s > ps::kEt) in.name = own->text().toStdString();
    // The check runs on a copy of the spec table, so what it writes there never reaches the
    // session; only the returned text is kept.
    spec::SpecTable scratch = m_session.specs;
    const spec::RangeEffect effect =
        m_closer->whileChild([&] { return spec::runRangeCheck(in, m_prompter, scratch); });
    if (effect.text != e->text().toStdString()) {
        const QSignalBlocker block(e);
        e->setText(q(effect.text));
    }
    m_fields.setEntryText(s, effect.text);
    // Refocus is queued for the next pass of the event loop, so it comes after the focus change
    // that caused the leave.
    if (effect.refocus) QTimer::singleShot(0, e, [e] { e->setFocus(); });
    m_fields.setChecking(false);
    // The checked text is stored at once, so the table holds the corrected value.
    store();
}

void PredictionScreen::chooseItem(int s, int index) {
    QComboBox* c = list(s);
    if (!c || m_fields.filling()) return;
    // With no record, the previous choice counts as none (-1); choosing the recorded index again
    // does nothing.
    const int previous = m_listIndex.count(s) ? m_listIndex[s] : -1;
    if (index == previous) return;
    // Changing from one weather method to another converts each shown column's weather; a first
    // choice made from none converts nothing.
    if (s == ps::kWeatherMethod && previous >= 0) {
        // Every shown column converts, or none does.
        std::vector<std::pair<Column, sim::WeatherEntry>> converted;
        const bool ts = m_kind == PredictionKind::ThrottleStop;
        const std::pair<Column, int> columns[] = {
            {Column::Run1, 1}, {Column::Run2, 2}, {Column::Predicted, 3}};
        for (const auto& [column, number] : columns) {
            // Dial-in skips Run 2, and one-run mode skips the hidden Run 1.
            if (column == Column::Run2 && !ts) continue;
            if (column == Column::Run1 && ts && m_oneRun) continue;
            const int b = columnBase(column);
            // The four boxes from the column's base are passed in order; only the first, third and
            // fourth are written back below.
            const sim::WeatherEntry before{fieldText(b), fieldText(b + 1), fieldText(b + 2),
                                           fieldText(b + 3)};
            const auto after = m_closer->whileChild([&] {
                return sim::convertWeatherMethod(previous, index, before, m_prompter,
                                                 sim::elevationQuestionForRun(number));
            });
            // If any column is cancelled, the list goes back with signals blocked and no column is
            // written, since the writes wait until every column has converted.
            if (!after) {
                const QSignalBlocker block(c);
                c->setCurrentIndex(previous);
                return;
            }
            converted.emplace_back(column, *after);
        }
        // The converted values are written under a fill scope, so they are not taken as user edits
        // or range checks.
        const auto filling = m_fields.fillScope();
        for (const auto& [column, w] : converted) {
            const int b = columnBase(column);
            edit(b)->setText(q(w.barometer));
            edit(b + 2)->setText(q(w.humidity));
            edit(b + 3)->setText(q(w.elevation));
        }
    }
    m_listIndex[s] = index;
    m_session.specsChanged = true;
    clearResult();
    store();
    if (s == ps::kWeatherMethod) applyWeatherMethod();
    applyLayout();
}

void PredictionScreen::deactivate() {
    store();
    // Losing focus closes the screen only when no child window is open and no prediction is
    // running; the entries are stored either way.
    if (m_closer->free() && !m_predicting) close();
}

bool PredictionScreen::eventFilter(QObject* watched, QEvent* event) {
    // Any press on the result label updates the prediction, and the press is consumed.
    if (watched == m_result && event->type() == QEvent::MouseButtonPress) {
        predict();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double click on a Run 2 control (specs 20–28) copies Run 1's spec 20 lower: the text
        // for boxes and the choice for lists.
        for (int s = 20; s <= 28; ++s) {
            if (m_fields.control(s) != watched) continue;
            const int from = s - 20;
            if (QLineEdit* e = edit(s)) {
                e->setText(q(fieldText(from)));
            } else if (QComboBox* c = list(s)) {
                // chooseItem records and stores the new choice first, then the list is set to it
                // with signals blocked so its selection handler does not run again.
                chooseItem(s, list(from)->currentIndex());
                const QSignalBlocker block(c);
                c->setCurrentIndex(list(from)->currentIndex());
            }
            // The copy counts as a user edit: the result clears and the set is flagged as changed.
            userEdited();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PredictionScreen::closeEvent(QCloseEvent* event) {
    // The closing flag makes store run only once, even if close events repeat.
    if (!m_fields.closing()) {
        m_fields.setClosing();
        store();
    }
    QDialog::closeEvent(event);
}

} // namespace lw::predict::ui
