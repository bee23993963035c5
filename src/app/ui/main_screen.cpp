/*
 * Builds and runs the main window: menus, a toolbar, spec buttons with five summary labels, a
 * comment box and an instant-help line. Commands other code supplies are std::function members,
 * such as open, save as, match, prediction, import and return to the engine program. They start as
 * a not-available message or empty until installed. activate refreshes caption, comment, summaries
 * and return commands from the session, running the start-up once on first activation; each later
 * window activation calls it again. The comment box is copied into the session before commands
 * that read or save the vehicle, on focus loss and on deactivation.
 */
#include "app/ui/main_screen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/caption.h"
#include "app/floppy.h"
#include "app/main_screen_texts.h"
#include "app/run_button.h"
#include "app/startup.h"
#include "app/summary_labels.h"
#include "app/ui/screen_factory.h"
#include "app/ui/text_window.h"
#include "app/vehicle_document.h"
#include "base/logical_path.h"
#include "base/prompter.h"
#include "base/text_io.h"
#include "files/vehicle_file.h"
#include "platform/dialogs.h"
#include "platform/print_image.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"
#include "results/ui/printout_options_screen.h"
#include "results/ui/printouts.h"
#include "sim/power_curve.h"
#include "spec/list_file.h"
#include "spec/menu_rules.h"
#include "spec/ui/help_viewer.h"

namespace lw::app::ui {

using platform::q;

namespace {

// Most characters the comment box keeps; longer text is cut back to this many by the textChanged
// handler.
constexpr int kCommentLimit = 400;

} // namespace

// These defaults stand until installers replace them. setInstantHelp needs m_help, so it must
// follow buildCentre.
MainScreen::MainScreen(Session& session, base::Prompter& prompter, Options options, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_prompter(prompter), m_options(options) {
    setObjectName("mainScreen");
    runCalculation = [this] { calculate(); };
    openVehicle = [this] { notYetAvailable(); };
    saveVehicleAs = [this] { notYetAvailable(); };
    openMatch = [this] { notYetAvailable(); };
    endProgram = [] { QApplication::quit(); };
    buildMenus();
    buildToolbar();
    buildCentre();
    setInstantHelp(q(kHelpAtLoad));
    setWindowTitle(q(captionText(m_session.current.displayName)));
    // The size it takes when not maximised, and the size the screenshot shows.
    platform::openAtSize(*this, platform::textBlock(*this, 190, 50));
}

MainScreen::~MainScreen() = default;

// Actions are keyed by object name; a name never added gives nullptr.
QAction* MainScreen::findAction(const QString& name) const {
    const auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

void MainScreen::buildMenus() {
    // Adds an entry, connects it to slot and records it in m_actions under name. An empty key sets
    // no shortcut, and a repeated name replaces the earlier map entry.
    auto add = [this](QMenu* menu, const QString& name, const QString& text, auto slot,
                      const QKeySequence& key = {}) {
        auto* a = menu->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        m_actions[name] = a;
        return a;
    };
    QMenu* file = menuBar()->addMenu(tr("&File (vehicle) "));
    add(
        file, "new", tr("&New (vehicle)"),
        [this] { m_prompter.message(newVehicleMessage(), std::string(kNewVehicleTitle)); },
        QKeySequence("Ctrl+N"));
    // Spec screens are closed and the comment box copied into the session before the library
    // screen takes over, so the session holds what the box showed.
    add(
        file, "open", tr("&Open (vehicle)"),
        [this] {
            closeSpecScreens();
            copyComment();
            openVehicle();
        },
        QKeySequence("Ctrl+O"));
    add(
        file, "save", tr("&Save (vehicle)"), [this] { saveSameName(); }, QKeySequence("Ctrl+S"));
    add(
        file, "saveAs", tr("Save &As (vehicle)"),
        [this] {
            copyComment();
            saveVehicleAs();
        },
        QKeySequence("Ctrl+A"));
    file->addSeparator();
    // Built with drive 0 here; the aboutToShow handler below renames both from the floppy-drive
    // preference each time the menu opens.
    m_openFloppy = add(file, "openFloppy", q(openFromFloppyCaption(0)), [this] { openFromFloppy(); });
    m_saveFloppy = add(file, "saveFloppy", q(saveToFloppyCaption(0)), [this] { saveToFloppyDisk(); });
    file->addSeparator();
    // Import Other shows its message, then takes the same path as Open.
    add(file, "importOther", tr("Import Other Launchwise File"), [this] {
        m_prompter.message(std::string(kImportOtherMessage));
        closeSpecScreens();
        copyComment();
        openVehicle();
    });
    // With importLoggerFile unset, the entry does nothing.
    add(file, "importLogger", tr("Import Data Logger File"), [this] {
        if (importLoggerFile) importLoggerFile();
    });
    file->addSeparator();
    add(file, "print", tr("Print"), [this] {
        copyComment();
        results::ui::printVehicleSpecs(m_session, m_prompter, this);
    });
    add(file, "printWorksheet", tr("Print Blank Worksheet"),
        [this] { results::ui::PrintoutOptionsScreen::open(m_session, m_prompter, false, this, true); });
    add(file, "printerSetup", tr("Windows Printer Setup"), [this] { platform::choosePrinter(this); });
    file->addSeparator();
    add(
        file, "exit", tr("E&xit Program"), [this] { exitProgram(); }, QKeySequence("Ctrl+X"));
    connect(file, &QMenu::aboutToShow, this, [this] {
        const int drive = m_session.prefs.sw(files::kSwitchFloppyDrive);
        m_openFloppy->setText(q(openFromFloppyCaption(drive)));
        m_saveFloppy->setText(q(saveToFloppyCaption(drive)));
    });

    // Calc ET and Preferences are actions on the menu bar itself. They are put into m_actions by
    // hand because add needs a menu.
    auto* calc = menuBar()->addAction(tr("&Calc ET"));
    calc->setObjectName("calcEt");
    m_actions["calcEt"] = calc;
    connect(calc, &QAction::triggered, this, [this] { runCalculation(); });
    auto* prefs = menuBar()->addAction(tr("Preferences"));
    prefs->setObjectName("preferences");
    m_actions["preferences"] = prefs;
    connect(prefs, &QAction::triggered, this, [this] { openPreferences(); });

    QMenu* help = menuBar()->addMenu(tr("Help "));
    add(
        help, "helpMain", tr("Help on Main Screen"), [this] { openHelp(); }, QKeySequence(Qt::Key_F1));
    add(help, "windowsCommands", tr("Overview of Basic Windows Commands"),
        [this] { showWindowsCommandsDemo(); });
    add(help, "about", tr("About Launchwise Pro"),
        [this] { m_prompter.message(aboutText(), "About Launchwise Pro"); });
    help->addSeparator();
    add(help, "manual", tr("Display User's Manual"), [this] { showManual(); });
    add(help, "readme", tr("Display Readme.doc file (late changes)"), [this] { showReadme(); });

    // Hidden until activate finds the session started from the engine program. Here the command is
    // called with askRestart true.
    m_returnMenu = menuBar()->addAction(tr("Return to Motorvex"));
    m_returnMenu->setObjectName("returnMenu");
    connect(m_returnMenu, &QAction::triggered, this, [this] {
        if (returnToEngineProgram) returnToEngineProgram(true);
    });
    m_returnMenu->setVisible(false);

    // Hidden switches of the beginner level (no menu shows them).
    auto* beginner = new QAction(tr("Beginner Level"), this);
    beginner->setObjectName("beginnerLevel");
    connect(beginner, &QAction::triggered, this, [this] {
        m_session.beginnerLevel = true;
        refreshSummaries();
    });
    auto* experienced = new QAction(tr("Experienced Level"), this);
    experienced->setObjectName("experiencedLevel");
    connect(experienced, &QAction::triggered, this, [this] {
        m_session.beginnerLevel = false;
        refreshSummaries();
    });
    m_actions["beginnerLevel"] = beginner;
    m_actions["experiencedLevel"] = experienced;
}

void MainScreen::buildToolbar() {
    auto* bar = addToolBar(tr("Commands"));
    bar->setObjectName("toolbar");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(28, 28));
    // The event filter fills the instant-help line while the pointer is over the toolbar.
    bar->installEventFilter(this);
    QStyle* st = style();
    struct Def {
        const char* name;
        QString text;
        QStyle::StandardPixmap icon;
        std::string_view tip;
        std::function<void()> run;
    };
    // Each entry gives object name, caption, standard icon, tooltip and command; the object name
    // is also its m_actions key.
    const std::vector<Def> defs{
        {"openButton", tr("Open"), QStyle::SP_DialogOpenButton, kTipOpen,
         [this] {
             closeSpecScreens();
             copyComment();
             openVehicle();
         }},
        {"saveButton", tr("Save"), QStyle::SP_DialogSaveButton, kTipSave, [this] { onSaveButton(); }},
        {"runButton", tr("Calc ET"), QStyle::SP_MediaPlay, kTipRun, [this] { runCalculation(); }},
        {"matchButton", tr("Match"), QStyle::SP_FileDialogContentsView, kTipMatch,
         [this] {
             closeSpecScreens();
             copyComment();
             openMatch();
         }},
        {"dialInButton", tr("Dial In"), QStyle::SP_FileDialogDetailedView, kTipDialIn,
         [this] { predictionFeature(0); }},
        {"throttleStopButton", tr("Throttle Stop"), QStyle::SP_BrowserStop, kTipThrottleStop,
         [this] { predictionFeature(1); }},
        {"exitButton", tr("Exit"), QStyle::SP_DialogCloseButton, kTipExit, [this] { exitProgram(); }},
        {"returnButton", tr("Motorvex"), QStyle::SP_ArrowBack, kTipReturn,
         [this] {
             if (returnToEngineProgram) returnToEngineProgram(true);
         }},
    };
    for (const auto& d : defs) {
        // A separator before Match and one before Exit split the toolbar into three groups.
        if (std::string_view(d.name) == "matchButton" || std::string_view(d.name) == "exitButton")
            bar->addSeparator();
        auto* a = bar->addAction(st->standardIcon(d.icon), d.text);
        a->setObjectName(d.name);
        a->setToolTip(q(d.tip));
        // The command is copied into the lambda because defs is destroyed when this function
        // returns.
        auto run = d.run;
        connect(a, &QAction::triggered, this, [run] { run(); });
        m_actions[d.name] = a;
    }
    // The returnButton entry is among defs, so this lookup finds it; like the menu entry it stays
    // hidden until activate.
    m_returnAction = m_actions["returnButton"];
    m_returnAction->setVisible(false);
}

void MainScreen::buildCentre() {
    auto* centre = new QWidget(this);
    centre->setObjectName("centre");
    // Mouse tracking makes the centre report MouseMove without a button held, which the event
    // filter turns into instant help.
    centre->installEventFilter(this);
    centre->setMouseTracking(true);
    auto* outer = new QVBoxLayout(centre);
    outer->setContentsMargins(18, 12, 18, 12);
    outer->setSpacing(10);

    auto* specs = new QGroupBox(tr("Vehicle Specs"), centre);
    specs->setObjectName("vehicleSpecs");
    auto* grid = new QGridLayout(specs);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    auto* summaryFrame = new QFrame(specs);
    summaryFrame->setObjectName("summaryFrame");
    summaryFrame->setToolTip(q(kSummaryTip));
    summaryFrame->setFrameShape(QFrame::StyledPanel);
    summaryFrame->setStyleSheet("#summaryFrame { background: #fbfbf7; }");
    summaryFrame->installEventFilter(this);
    auto* sgrid = new QVBoxLayout(summaryFrame);
    sgrid->setContentsMargins(10, 4, 10, 4);
    sgrid->setSpacing(0);
    // The first five buttons go down the grid's left column, each with a summary label in the
    // frame. Index 5 is placed in the Performance box below.
    for (int i = 0; i < kSpecButtonCount; ++i) {
        auto* b = new QPushButton(q(specButtonCaption(i)), specs);
        b->setObjectName(QString("specButton%1").arg(i));
        b->setToolTip(q(specButtonTip(i)));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        QFont f = b->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.1);
        b->setFont(f);
        b->setMinimumSize(platform::textBlock(*b, 26, 2.9));
        connect(b, &QPushButton::clicked, this, [this, i] { openSpecButton(i); });
        m_specButtons[static_cast<size_t>(i)] = b;
        if (i < 5) {
            grid->addWidget(b, i, 0);
            auto* l = new QLabel(summaryFrame);
            // The summary prefix matters: the event filter gives summary help to any widget whose
            // name starts with it, summaryFrame included.
            l->setObjectName(QString("summary%1").arg(i));
            l->setTextFormat(Qt::PlainText);
            l->setMinimumHeight(platform::textBlock(*l, 0, 3.3).height());
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            l->setToolTip(q(kSummaryTip));
            l->installEventFilter(this);
            // Every label but the last gets a rule beneath it.
            if (i < 4) l->setStyleSheet("border-bottom: 1px solid #d8d8d0;");
            sgrid->addWidget(l);
            m_summaries[static_cast<size_t>(i)] = l;
        }
    }
    // The frame spans the five button rows and takes the spare width.
    grid->addWidget(summaryFrame, 0, 1, 5, 1);
    grid->setColumnStretch(1, 1);
    outer->addWidget(specs);

    auto* run = new QGroupBox(tr("Performance"), centre);
    auto* runRow = new QHBoxLayout(run);
    runRow->setSpacing(14);
    runRow->addWidget(m_specButtons[5]);
    auto* runNote =
        new QLabel(tr("Weather and track conditions, starting-line rollout, and what data to record "
                      "for the next calculation."),
                   run);
    runNote->setWordWrap(true);
    runRow->addWidget(runNote, 1);
    outer->addWidget(run);

    auto* comments = new QGroupBox(tr("Vehicle Comments"), centre);
    auto* cl = new QVBoxLayout(comments);
    m_comment = new QPlainTextEdit(comments);
    m_comment->setObjectName("comment");
    m_comment->setToolTip(q(kCommentTip));
    // Room for the four or five lines a vehicle comment usually has.
    m_comment->setMinimumHeight(platform::textBlock(*m_comment, 0, 5.5).height());
    m_comment->setMaximumHeight(platform::textBlock(*m_comment, 0, 8).height());
    m_comment->installEventFilter(this);
    // m_fillingComment stops re-entry: setPlainText here fires textChanged again, and that call
    // returns at once. For example, pasting 450 characters leaves the first 400 with the cursor at
    // the end, and the specs are still marked changed.
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] {
        if (m_fillingComment) return;
        const QString text = m_comment->toPlainText();
        if (text.size() > kCommentLimit) {
            m_fillingComment = true;
            m_comment->setPlainText(text.left(kCommentLimit));
            m_comment->moveCursor(QTextCursor::End);
            m_fillingComment = false;
        }
        m_session.specsChanged = true;
    });
    cl->addWidget(m_comment);
    outer->addWidget(comments);

    m_help = new QLabel(centre);
    m_help->setObjectName("instantHelp");
    m_help->setWordWrap(true);
    m_help->setTextFormat(Qt::PlainText);
    m_help->setMinimumHeight(platform::textBlock(*m_help, 0, 3.5).height());
    m_help->setFrameShape(QFrame::StyledPanel);
    m_help->setStyleSheet("QLabel#instantHelp { color: #0000c0; background: #f4f7ff; padding: 6px; }");
    outer->addWidget(m_help);
    outer->addStretch(1);
    setCentralWidget(centre);
}

void MainScreen::setInstantHelp(const QString& text) {
    m_help->setText(text);
}
QString MainScreen::instantHelp() const {
    return m_help->text();
}

QString MainScreen::summaryText(int i) const {
    return m_summaries[static_cast<size_t>(i)]->text();
}

// Builds the five summary texts from the specs, the tire and driving list files and the
// power-curve peaks. A list file that cannot be read gives an empty list. The peaks stay at their
// defaults when the curve cannot be built.
void MainScreen::refreshSummaries() {
    SummaryInputs in;
    in.tireConstruction =
        spec::readListFile(m_session.programFolder, spec::kMenuTires, 6).value_or(std::vector<std::string>{});
    in.shiftTechnique = spec::readListFile(m_session.programFolder, spec::kMenuDriving, 8)
                            .value_or(std::vector<std::string>{});
    const auto build = sim::buildPowerCurve(m_session.specs, m_session.curveTable, 1.0);
    if (build.ok)
        in.peaks = CurvePeaks{build.curve.peakHp, build.curve.rpmAtPeakHp, build.curve.peakTorque,
                              build.curve.rpmAtPeakTorque};
    in.beginnerLevel = m_session.beginnerLevel;
    const auto labels = buildSummaryLabels(m_session.specs, in);
    for (size_t i = 0; i < 5; ++i)
        m_summaries[i]->setText(platform::promptText(labelDisplayText(labels.text[i])));
}

// Runs on every later window activation and after opens and saves, so each step here is repeated
// many times.
void MainScreen::activate() {
    if (!m_started) firstActivation();
    setWindowTitle(q(refreshCaption(m_session)));
    setInstantHelp(q(kHelpAfterStart));
    // With the flag set, loading the session's comment does not mark the specs changed. CR LF
    // becomes plain new lines, and the box is reset only when the text differs, so the cursor
    // otherwise stays where it was.
    m_fillingComment = true;
    QString comment = QString::fromStdString(m_session.current.vehicleComment);
    comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (m_comment->toPlainText() != comment) m_comment->setPlainText(comment);
    m_fillingComment = false;
    const bool fromEngineProgram = m_session.startMode == StartMode::FromEngineProgram;
    m_returnAction->setVisible(fromEngineProgram);
    m_returnMenu->setVisible(fromEngineProgram);
    refreshSummaries();
    // The notice comes up over a finished screen rather than over empty summary labels.
    if (m_noticePending) {
        m_noticePending = false;
        showNotice(tr("Launchwise Pro"), m_pendingNotice);
    }
    // The beginner-level notice is asked at most once per main screen.
    if (m_session.beginnerLevel && !m_beginnerNoticeShown) {
        m_beginnerNoticeShown = true;
        m_prompter.ask(beginnerLevelNotice());
    }
}

// m_started is set first, so activations during the start-up's questions refresh the screen but do
// not run the start-up again.
void MainScreen::firstActivation() {
    m_started = true;
    if (m_options.runStartUp) startUp(m_session, m_prompter);
    if (m_session.startMode == StartMode::FromEngineProgram) m_prompter.ask(engineProgramStartNotice());
    // An unattended start queues no start-up notice.
    if (m_session.startMode == StartMode::Unattended) return;
    // A missing or unreadable warning file gives an empty line list, still passed to
    // startupNoticeText.
    const auto lines = base::readLines(base::resolve(m_session.programFolder, "\\TEXT\\WARNING.TXT"));
    m_pendingNotice = platform::promptText(startupNoticeText(lines.value_or(std::vector<std::string>{})));
    m_noticePending = true;
    // 7/3 formatted with the program's own formatter never shows a comma, so the decimal-symbol warning
    // of locale-dependent formatting cannot arise here.
}

// The text is kept in m_lastNotice even when no window opens because the screen is not
// interactive.
void MainScreen::showNotice(const QString& title, const QString& text) {
    m_lastNotice = text;
    if (!m_options.interactive) return;
    TextWindow w(title, text, this, 104, 26);
    w.setObjectName("startupNotice");
    w.exec();
}

void MainScreen::copyComment() {
    // Comments are kept with CR LF line ends, as the vehicle files hold them; the box shows plain new lines.
    QString text = m_comment->toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    m_session.current.vehicleComment = text.toStdString();
}

void MainScreen::notYetAvailable() {
    m_prompter.message(spec::kNotYetAvailable);
}

// The wait cursor is restored before any window appears. A negative outcome code, or no result in
// the session, ends without a time slip.
void MainScreen::calculate() {
    copyComment();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const app::CalcOutcome outcome = runStandardCalculation(m_session, m_prompter);
    QApplication::restoreOverrideCursor();
    if (outcome.code < 0 || !m_session.calc.hasResult) return;
    const QString slip = QString::fromStdString(timeSlipText(m_session));
    m_lastNotice = slip;
    if (!m_options.interactive) return;
    // The time slip is modeless and deletes itself on close; tracking lets closeSpecScreens close
    // it.
    auto* w = new TextWindow(tr("Time Slip"), slip, this, 76, 22);
    w->setObjectName("timeSlip");
    w->setAttribute(Qt::WA_DeleteOnClose);
    trackScreen(w);
    w->show();
}

// Yes saves under the same name, No goes to Save As, and any other answer does nothing.
void MainScreen::onSaveButton() {
    copyComment();
    const base::Answer a =
        m_prompter.ask(saveChangesQuestion(m_session.current.displayName, m_session.specsChanged));
    if (a == base::Answer::Yes) saveSameName();
    if (a == base::Answer::No) saveVehicleAs();
}

void MainScreen::saveSameName() {
    copyComment();
    // The caption is rebuilt from the session after the save.
    app::saveVehicleFile(m_session, m_prompter, files::FileKind::Vehicle, app::SaveMode::SameName);
    setWindowTitle(q(refreshCaption(m_session)));
}

// which is 0 for Dial In and 1 for Throttle Stop, and indexes m_accuracyAsked. The accuracy
// question comes only the first time per feature; No then shows advice and opens nothing. An unset
// openPrediction, or a nullptr from it, ends in the not-available message through showScreen.
void MainScreen::predictionFeature(int which) {
    const std::string feature = which == 0 ? "Dial In" : "Throttle Stop";
    if (!m_accuracyAsked[static_cast<size_t>(which)]) {
        m_accuracyAsked[static_cast<size_t>(which)] = true;
        if (m_prompter.ask(accuracyQuestion(feature, m_session.current.displayName)) == base::Answer::No) {
            m_prompter.message(accuracyAdvice(feature));
            return;
        }
    }
    QWidget* w = openPrediction ? openPrediction(which) : nullptr;
    showScreen(w);
}

// m_openScreen holds the latest tracked screen; m_screens grows with each call until
// closeSpecScreens empties it.
void MainScreen::trackScreen(QWidget* w) {
    m_openScreen = w;
    m_screens.emplace_back(w);
}

void MainScreen::showScreen(QWidget* w) {
    // A null screen means the command has none yet, so the racer gets the not-available message.
    if (!w) {
        notYetAvailable();
        return;
    }
    trackScreen(w);
    w->show();
    w->raise();
    w->activateWindow();
}

void MainScreen::openSpecButton(int i) {
    QWidget* w = createSpecScreen(i, *this);
    showScreen(w);
}

void MainScreen::openPreferences() {
    QWidget* w = createPreferencesScreen(*this);
    showScreen(w);
}

// The viewer is tracked without showScreen's null check; closeSpecScreens skips null entries.
void MainScreen::openHelp() {
    trackScreen(spec::ui::HelpViewer::open(m_session.programFolder, spec::mainScreenHelp(), this));
}

// Closes each tracked screen that is not null, then forgets every entry.
void MainScreen::closeSpecScreens() {
    for (auto& s : m_screens)
        if (s) s->close();
    m_screens.clear();
}

// The desktop viewer opens the manual when the file exists. Otherwise the message tells whether
// the file was missing or no PDF viewer is set up, its lines joined with base::kCr.
void MainScreen::showManual() {
    const auto path = base::resolve(m_session.programFolder, "\\TEXT\\LWPManl4.pdf");
    if (std::filesystem::exists(path) && platform::openDocument(QString::fromStdString(path.string())))
        return;
    // Appended, not chained with +: GCC 12 warns falsely on long chains of temporaries.
    std::string text = "Problem running:";
    text.append(1, base::kCr).append("the desktop's PDF viewer").append(1, base::kCr);
    text.append("With:").append(1, base::kCr).append(path.string()).append(1, base::kCr);
    text.append(std::filesystem::exists(path) ? "No viewer for PDF documents is set up." : "File not found.");
    m_prompter.message(text);
}

// The notice comes first. A readable file is shown as UTF-8 in a modeless tracked window; an
// unreadable one gives only the no-viewer message.
void MainScreen::showReadme() {
    const std::string title = "README.DOC";
    m_prompter.message(documentViewerNotice(title));
    const auto path = base::resolve(m_session.programFolder, "\\readme.doc");
    const auto bytes = base::readBytes(path);
    if (!bytes) {
        m_prompter.message("An appropriate viewer was not found on your system.");
        return;
    }
    QString text = QString::fromUtf8(bytes->data(), static_cast<qsizetype>(bytes->size()));
    text.replace("\r\n", "\n");
    auto* w = new TextWindow(q(title), text, this);
    w->setObjectName("readmeWindow");
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setModal(false);
    trackScreen(w);
    w->show();
}

// A demonstration dialog: a two-item list, a list from 0 Straight Up to 5 Advance with row 3
// chosen, and a text box holding the sample sentence seven times.
void MainScreen::showWindowsCommandsDemo() {
    auto* d = new QDialog(this);
    d->setObjectName("windowsCommands");
    d->setWindowTitle(tr("Summary of Windows Commands"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QVBoxLayout(d);
    auto* pick = new QListWidget(d);
    pick->addItems({"Use Specs Below", "Pick an Example"});
    pick->setMaximumHeight(52);
    auto* advance = new QListWidget(d);
    for (int i = 0; i <= 5; ++i)
        advance->addItem(QString("%1 %2").arg(i).arg(i == 0 ? "Straight Up" : "Advance"));
    advance->setCurrentRow(3);
    auto* text = new QPlainTextEdit(d);
    QString sample;
    for (int i = 0; i < 7; ++i)
        sample += "You can type most anything into a Text Input box like this.  ";
    text->setPlainText(sample);
    l->addWidget(pick);
    l->addWidget(advance);
    l->addWidget(text);
    auto* ok = new QPushButton(tr("OK"), d);
    connect(ok, &QPushButton::clicked, d, &QDialog::close);
    l->addWidget(ok);
    platform::openAtSize(*d, platform::textBlock(*d, 86, 30));
    trackScreen(d);
    d->show();
}

// Returns false, changing nothing more, unless the exit sequence ends in Quit. m_exiting is set
// before screens close and endProgram runs, so closeEvent and event do not start the exit again
// while the window goes away.
bool MainScreen::exitProgram() {
    copyComment();
    const bool fromEngineProgram = m_session.startMode == StartMode::FromEngineProgram;
    if (runExitSequence(m_session, m_prompter) != ExitOutcome::Quit) return false;
    m_exiting = true;
    // The racer came from the engine program: it comes forward again, without asking to restart it.
    if (fromEngineProgram && returnToEngineProgram) returnToEngineProgram(false);
    closeSpecScreens();
    // Without interaction endProgram is not called, leaving the program's end to its caller.
    if (m_options.interactive && endProgram) endProgram();
    return true;
}

// Closing the window runs the exit sequence unless exitProgram already ran; an exit that is turned
// down keeps the window open.
void MainScreen::closeEvent(QCloseEvent* event) {
    if (m_exiting) {
        event->accept();
        return;
    }
    if (exitProgram())
        event->accept();
    else
        event->ignore();
}

bool MainScreen::event(QEvent* e) {
    // After the first activation, each WindowActivate refreshes the screen from the session,
    // except while exiting.
    if (e->type() == QEvent::WindowActivate && m_started && !m_exiting) activate();
    return QMainWindow::event(e);
}

bool MainScreen::eventFilter(QObject* watched, QEvent* e) {
    // Entering or moving over a summary-named widget shows summary help, and the toolbar or centre
    // shows general mouse-over help. Leaving the comment box copies its text into the session.
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
        if (watched->objectName().startsWith("summary"))
            setInstantHelp(q(kHelpOverSummary));
        else if (watched->objectName() == "toolbar" || watched->objectName() == "centre")
            setInstantHelp(q(kHelpMouseOver));
    }
    if (watched == m_comment && e->type() == QEvent::FocusOut) copyComment();
    return QMainWindow::eventFilter(watched, e);
}

void MainScreen::changeEvent(QEvent* e) {
    // Losing activation copies the comment into the session; minimising closes the tracked
    // screens.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) copyComment();
    if (e->type() == QEvent::WindowStateChange && isMinimized()) closeSpecScreens();
    QMainWindow::changeEvent(e);
}

} // namespace lw::app::ui

namespace lw::app::ui {

// The chosen file is read as a vehicle, and the main screen is refreshed only when the read
// succeeds; a cancelled dialog does nothing.
void MainScreen::openFromFloppy() {
    copyComment();
    const auto folder = floppyFolder(m_session);
    const QString file = platform::chooseFileToOpen(
        this, "Open a File", QString::fromStdString(folder.string()), "All Files (*.*)");
    if (file.isEmpty()) return;
    if (app::readVehicleFile(m_session, m_prompter, files::FileKind::Vehicle, app::ReadMode::ChosenFile,
                             file.toStdString()))
        activate();
}

void MainScreen::saveToFloppyDisk() {
    copyComment();
    // When r.ok is false nothing more is said here.
    const SaveResult r = saveVehicleToFloppy(m_session, m_prompter);
    // The "drive" is a folder of the program folder here: the racer is told where the copy went.
    if (r.ok) m_prompter.message(floppySavedText(r.target), "Save to Floppy Drive");
}

} // namespace lw::app::ui
