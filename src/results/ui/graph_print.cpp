/*
 * Prints the graph screen and runs the "Printed Graph Comments" dialog. printWith puts the screen
 * into a print look, redraws, and builds a page document from a GraphPrintInput. It then hands
 * that document to an output callback, with a painter that renders the chart and a grab of the
 * side panel into their slots, and restores the screen look afterwards. printDocumentTo,
 * printedPage, print and printToPdf only choose the output: printer, PDF file or page image.
 * PrintedCommentsDialog writes test comments, alt titles and the graph comment straight into the
 * graph screen and the session as they are edited, but it stores the include switches only when it
 * closes.
 */
#include "results/ui/graph_print.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/page.h"
#include "base/prompter.h"
#include "base/text_number.h"
#include "platform/chart.h"
#include "platform/focus_closer.h"
#include "platform/print_image.h"
#include "platform/qt_text.h"
#include "results/graph_printout.h"
#include "results/ui/graph_screen.h"

namespace lw::results::ui {

using platform::q;

// ---- Graph screen: printing ---------------------------------------------------------------------------

std::string GraphScreen::testComment(int run) const {
    // An out-of-range run gives an empty string rather than failing; the dialog asks with its run
    // index even when the model has no runs.
    if (run < 0 || run >= static_cast<int>(m_model.runs.size())) return {};
    return m_model.runs[static_cast<size_t>(run)].comment;
}

// Out-of-range runs are ignored, so no index into the model is ever made past its end.
void GraphScreen::setTestComment(int run, const std::string& text) {
    if (run < 0 || run >= static_cast<int>(m_model.runs.size())) return;
    // The edit goes into the model, for the printout now, and into m_editedComments, which rebuild
    // lays back over freshly built runs.
    m_model.runs[static_cast<size_t>(run)].comment = text;
    // The list grows to reach this run; for example, editing run 2 on an empty list makes three
    // entries, and the two blank ones are skipped by rebuild.
    if (m_editedComments.size() <= static_cast<size_t>(run))
        m_editedComments.resize(static_cast<size_t>(run) + 1);
    m_editedComments[static_cast<size_t>(run)] = text;
    // The current results' comment is the vehicle's: closing the graph screen keeps the edit.
    if (run == 0) m_session.current.vehicleComment = text;
}

// The printed file name is the vehicle file's name, or the session's display name when there is no
// vehicle path.
std::string GraphScreen::fileName() const {
    const auto& p = m_session.current.vehiclePath;
    return p.empty() ? m_session.current.displayName : p.filename().string();
}

// Let the main window handle the event first; only then is the printing flag looked at.
void GraphScreen::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // printWith sets the printing flag and leaves it set; it is cleared only once the screen is
    // active again and back in its screen look.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_printMode == PrintMode::Screen)
        m_session.resultsView.graphPrint.printing = false;
}

bool GraphScreen::printWith(
    bool colour, const base::PageSize& page,
    const std::function<bool(const base::PageDocument&, const platform::SlotPainter&)>& out) {
    GraphPrintSettings& settings = m_session.resultsView.graphPrint;
    // Set before the settings are copied into the input below, so the printout sees printing as
    // true.
    settings.printing = true;
    // draw reads this mode: any print mode gives a white background, and black and white also
    // gives width-1 lines with a dash per set.
    m_printMode = colour ? PrintMode::Colour : PrintMode::BlackWhite;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The chart must carry the print look before it is rendered into the page.
    draw();

    GraphPrintInput in;
    in.page = page;
    in.widthSwitch = m_session.prefs.sw(files::kSwitchGraphWidth);
    in.measure = platform::printTextMeasure();
    in.banner = base::printBanner();
    in.headings = m_session.prefs.headings;
    in.fileName = fileName();
    in.folderWord = m_session.prefs.folderWord;
    in.folderName = m_session.current.parentFolder;
    const QDateTime now = QDateTime::currentDateTime();
    // The printout is stamped with the local date and time at the moment of printing.
    in.date = base::printedDate(now.date().year(), now.date().month(), now.date().day());
    in.time = graphPrintTime(now.time().hour(), now.time().minute());
    in.settings = settings;
    // One entry per run: the legend as shown (an alt title when alt titles are in use), trimmed,
    // with the run's summary and its comment, including any edit made in the dialog.
    for (size_t k = 0; k < m_model.runs.size(); ++k)
        in.runs.push_back({base::trimRight(shownLegend(static_cast<int>(k))), m_model.runs[k].summary,
                           m_model.runs[k].comment});
    const base::PageDocument doc = graphPrintout(in);

    // An unshown chart has an empty size, as on the command line; 900 by 560 then stands in as the
    // layout width.
    const QSize chartSize = m_chart->size().isEmpty() ? QSize(900, 560) : m_chart->size();
    // Grabbed after the redraw, so the panel is captured in its print colours, because its paint
    // uses the white code whenever the mode is not Screen.
    const QPixmap panel = sidePanel()->grab();
    // The output calls this for each slot of the document; slots other than the graph and the side
    // panel are left blank.
    const auto fill = [this, chartSize, &panel](platform::PagePainter& page, int slot, const QRectF& r) {
        if (slot == kGraphSlot && r.width() > 0 && r.height() > 0) {
            // Laid out anew at its screen width in the place's proportions, the chart fills its place.
            const int w = chartSize.width();
            // For example, a 900 px chart in a 600 by 300 place is laid out at 900 by 450; the
            // height never drops below 1.
            const QSize logical(w, std::max(1, static_cast<int>(std::lround(w * r.height() / r.width()))));
            m_chart->render(page, r, logical);
        } else if (slot == kSidePanelSlot) {
            // The panel keeps its proportions and sits at the top left of its place; for example,
            // a 230 by 600 grab in a 200 by 400 place is drawn at about 153 by 400.
            const QSizeF fit = QSizeF(panel.size()).scaled(r.size(), Qt::KeepAspectRatio);
            page.painter().drawPixmap(QRectF(r.topLeft(), fit), panel, QRectF(panel.rect()));
        }
    };
    // The output's result becomes the return value; the screen look below is restored whether it
    // succeeded or not.
    const bool ok = out(doc, fill);

    // The screen gets its own look back.
    m_printMode = PrintMode::Screen;
    // Switching the cursor off also drops the second cursor and the analysis choice, so a printout
    // always leaves the screen without cursors.
    setCursorOn(false);
    draw();
    QApplication::restoreOverrideCursor();
    return ok;
}

bool GraphScreen::printDocumentTo(const QString& pdf, bool colour, QString* why) {
    // Only the printer asks for its page size; a PDF is laid out on the default PageSize.
    const base::PageSize page = pdf.isEmpty() ? platform::printPageSize() : base::PageSize{};
    return printWith(colour, page, [&](const base::PageDocument& doc, const platform::SlotPainter& fill) {
        return pdf.isEmpty() ? platform::printDocument(doc, this, fill)
                             : platform::writePdf(doc, pdf, fill, why);
    });
}

// The page is drawn at the given resolution on the default page size; the callback reports
// success, so printWith's result carries nothing here.
QImage GraphScreen::printedPage(int page, double dpi, bool colour) {
    QImage image;
    printWith(colour, base::PageSize{},
              [&](const base::PageDocument& doc, const platform::SlotPainter& fill) {
                  image = platform::pageImage(doc, page, dpi, fill);
                  return true;
              });
    return image;
}

bool GraphScreen::print(bool colour) {
    const bool ok = printDocumentTo({}, colour, nullptr);
    // The tip follows only a print that succeeded.
    if (ok) tip(20);
    return ok;
}

bool GraphScreen::printToPdf(const QString& file, bool colour, QString* why) {
    return printDocumentTo(file, colour, why);
}

void GraphScreen::editPrintedComments() {
    // The dialog is modeless, parented to the graph window, and deletes itself when closed.
    auto* d = new PrintedCommentsDialog(m_session, m_prompter, *this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->showHelp = showHelp;
    d->show();
}

// ---- Printed Graph Comments ----------------------------------------------------------------------------

PrintedCommentsDialog::PrintedCommentsDialog(app::Session& session, base::Prompter& prompter,
                                             GraphScreen& graph)
    : QDialog(&graph), m_session(session), m_prompter(prompter), m_graph(graph) {
    setObjectName("printedCommentsDialog");
    setWindowTitle("Printed Graph Comments");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const GraphPrintSettings& settings = session.resultsView.graphPrint;
    // The data set buttons are made for the run count at the moment the dialog opens.
    const int runs = static_cast<int>(graph.model().runs.size());
    auto* outer = new QVBoxLayout(this);

    // The sections top to bottom: their creation order is the tab order.
    buildDataSets(outer, runs);
    buildComments(outer, settings);
    buildIncludeAndButtons(outer, settings);

    // Checking the first button fires its toggled signal, so chooseRun(0) refreshes once; with no
    // runs there is no button and the run stays 0.
    if (!m_runs.empty()) m_runs.front()->setChecked(true);
    refresh();
    // The closer ends the dialog through close(), so closeEvent still stores the include switches.
    new platform::FocusLossCloser(this, [this] { close(); });
}

// A radio button for each run's data set (15 at most).
void PrintedCommentsDialog::buildDataSets(QVBoxLayout* outer, int runs) {
    auto* sets = new QGroupBox(q(base::str(static_cast<double>(runs)) + " Graph Data Sets  "), this);
    sets->setObjectName("dataSets");
    auto* sl = new QHBoxLayout(sets);
    sl->addWidget(new QLabel("  (comments available for each Data Set)", sets));
    // At most 15 buttons are made; runs past the fifteenth have none.
    for (int k = 0; k < std::min(runs, 15); ++k) {
        auto* r = new QRadioButton(QString::number(k + 1), sets);
        r->setObjectName(QString("run%1").arg(k + 1));
        // Only the button being switched on reacts, so each pick refreshes once, not twice.
        connect(r, &QRadioButton::toggled, this, [this, k](bool on) {
            if (on) chooseRun(k);
        });
        m_runs.push_back(r);
        sl->addWidget(r);
    }
    sl->addStretch();
    outer->addWidget(sets);
}

// The title, summary, test comment and graph comment of the chosen run.
void PrintedCommentsDialog::buildComments(QVBoxLayout* outer, const GraphPrintSettings& settings) {
    auto* items = new QGridLayout;
    int row = 0;
    // The label indexes match m_include and the boxes in refresh: 0 summary, 1 test comment, 2
    // graph comment.
    m_labels[0] = new QLabel("Test Summary", this);
    m_labels[1] = new QLabel("Test Comment", this);
    m_labels[2] = new QLabel("Graph Comment", this);
    items->addWidget(new QLabel("Graph Title", this), row, 0);
    m_stdTitle = new QLabel(this);
    m_stdTitle->setObjectName("stdTitle");
    // The event filter turns a click on the standard title into a message that it cannot be
    // changed.
    m_stdTitle->installEventFilter(this);
    m_stdTitle->setCursor(Qt::PointingHandCursor);
    m_altTitle = new QLineEdit(this);
    m_altTitle->setObjectName("altTitle");
    auto* titles = new QHBoxLayout;
    titles->addWidget(m_stdTitle, 1);
    titles->addWidget(m_altTitle, 1);
    items->addLayout(titles, row++, 1);
    // textEdited fires only on typing, not on refresh's setText, so refreshing never writes a
    // title back.
    connect(m_altTitle, &QLineEdit::textEdited, this, [this](const QString& t) {
        std::vector<std::string> names = m_graph.newNames();
        // Slot 0 of the new names is the graph title, so run k's legend is slot 1+k, the same slot
        // shownLegend reads.
        const size_t i = static_cast<size_t>(1 + m_run);
        if (names.size() <= i) names.resize(i + 1);
        names[i] = t.toStdString();
        // The current choice between standard and alt titles is kept; only the names change.
        m_graph.setNewTitles(names, m_graph.usingNewNames());
    });
    items->addWidget(m_labels[0], row, 0);
    m_summaryNote =
        new QLabel("Test Summaries are created by the program and include ET, MPH, 60 ft time, etc.  "
                   "They can not be changed by the user.",
                   this);
    m_summaryNote->setWordWrap(true);
    items->addWidget(m_summaryNote, row++, 1);
    items->addWidget(m_labels[1], row, 0);
    m_testComment = new QPlainTextEdit(this);
    m_testComment->setObjectName("testComment");
    m_testComment->setMaximumHeight(90);
    items->addWidget(m_testComment, row++, 1);
    connect(m_testComment, &QPlainTextEdit::textChanged, this, [this] {
        // refresh sets m_filling while it fills the box, so its own setPlainText is not stored as
        // an edit.
        if (m_filling) return;
        // The first edit says how long edited comments last.
        if (!m_tipShown) {
            m_tipShown = true;
            m_graph.showInfoTip(19);
        }
        // Line breaks are stored as '\r'; refresh turns them back into '\n' for display.
        const std::string text = m_testComment->toPlainText().replace('\n', '\r').toStdString();
        m_graph.setTestComment(m_run, text);
    });
    auto* gc = new QVBoxLayout;
    gc->addWidget(m_labels[2]);
    gc->addWidget(new QLabel("(1 comment on graph)", this));
    items->addLayout(gc, row, 0);
    m_graphComment = new QPlainTextEdit(this);
    m_graphComment->setObjectName("graphComment");
    m_graphComment->setMaximumHeight(90);
    // The single graph comment is shared by all runs and is stored with '\r' line breaks, like the
    // test comments.
    m_graphComment->setPlainText(q(settings.graphCommentText).replace('\r', '\n'));
    connect(m_graphComment, &QPlainTextEdit::textChanged, this, [this] {
        // Written to the session on every change, so closing by any path keeps the text.
        m_session.resultsView.graphPrint.graphCommentText =
            m_graphComment->toPlainText().replace('\n', '\r').toStdString();
    });
    items->addWidget(m_graphComment, row++, 1);
    outer->addLayout(items);
}

// What the graph carries, which titles it uses, and the OK and Help buttons.
void PrintedCommentsDialog::buildIncludeAndButtons(QVBoxLayout* outer, const GraphPrintSettings& settings) {
    auto* bottom = new QHBoxLayout;
    auto* include = new QGroupBox("Include on Graph", this);
    auto* il = new QVBoxLayout(include);
    const char* names[3] = {"Test Summaries", "Test Comments", "Graph Comment"};
    // These are in the same order as the names above and the labels, so index i means one item
    // throughout.
    const bool on[3] = {settings.summaries, settings.comments, settings.graphComment};
    for (int i = 0; i < 3; ++i) {
        auto* c = new QCheckBox(names[i], include);
        c->setObjectName(QString("include%1").arg(i));
        c->setChecked(on[i]);
        // Toggling only restyles the dialog; the session switches are written in closeEvent.
        connect(c, &QCheckBox::toggled, this, [this] { refresh(); });
        m_include[static_cast<size_t>(i)] = c;
        il->addWidget(c);
    }
    bottom->addWidget(include);
    auto* use = new QGroupBox("Titles to Use", this);
    auto* ul = new QVBoxLayout(use);
    m_std = new QRadioButton("Std Titles", use);
    m_alt = new QRadioButton("Alt. Titles", use);
    m_std->setObjectName("stdTitles");
    m_alt->setObjectName("altTitles");
    (m_graph.usingNewNames() ? m_alt : m_std)->setChecked(true);
    // Only Alt is connected: the two buttons are exclusive in one group, so picking Std also turns
    // Alt off and lands here.
    connect(m_alt, &QRadioButton::toggled, this, [this](bool alt) {
        m_graph.setNewTitles(m_graph.newNames(), alt);
        refresh();
    });
    auto* see = new QPushButton("See Titles", use);
    connect(see, &QPushButton::clicked, this, [this] {
        // editTitles runs its own modal dialog; the refresh then shows whatever names it left
        // behind.
        m_graph.editTitles();
        refresh();
    });
    ul->addWidget(m_std);
    ul->addWidget(m_alt);
    ul->addWidget(see);
    bottom->addWidget(use);
    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("ok");
    // OK goes through close, and so through closeEvent, which stores the switches.
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    auto* help = new QPushButton("Help", this);
    connect(help, &QPushButton::clicked, this, [this] {
        if (showHelp) showHelp(567, this);
    });
    buttons->addWidget(ok);
    buttons->addWidget(help);
    buttons->addStretch();
    bottom->addLayout(buttons);
    outer->addLayout(bottom);
}

bool PrintedCommentsDialog::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_stdTitle && e->type() == QEvent::MouseButtonRelease) {
        m_prompter.message(
            "Standard Titles can not be changed.  Choose 'Alt Titles' to change these titles.");
        // The release is consumed, so the label does nothing else with it.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void PrintedCommentsDialog::chooseRun(int run) {
    m_run = run;
    refresh();
}

void PrintedCommentsDialog::refresh() {
    // Guards the test comment handler while the box is filled below.
    m_filling = true;
    const bool alt = m_alt->isChecked();
    // With no runs the legend is empty and shownLegend is not asked.
    const std::string legend =
        base::trimRight(m_graph.model().runs.empty() ? std::string() : m_graph.shownLegend(m_run));
    const auto& names = m_graph.newNames();
    const size_t i = static_cast<size_t>(1 + m_run);
    // The standard legend comes from the model; if the run is past the end, the shown legend
    // stands in.
    const std::string stdLegend =
        m_run < static_cast<int>(m_graph.model().runs.size())
            ? base::trimRight(m_graph.model().runs[static_cast<size_t>(m_run)].legend)
            : legend;
    // Titles are shown in lower case.
    m_stdTitle->setText(q(base::toLower(stdLegend)));
    m_stdTitle->setVisible(!alt);
    m_altTitle->setVisible(alt);
    // The alt box shows the run's new name if it is not blank, otherwise the lower-case standard
    // legend, so it never opens empty.
    if (alt)
        m_altTitle->setText(i < names.size() && !base::trim(names[i]).empty() ? q(names[i])
                                                                              : q(base::toLower(stdLegend)));
    // "\r\n" is replaced first, so a pair becomes one line break and not two.
    const QString comment = q(m_graph.testComment(m_run)).replace("\r\n", "\n").replace('\r', '\n');
    // Unchanged text is left alone, so a refresh does not reset the caret or undo history while
    // the racer types.
    if (m_testComment->toPlainText() != comment) m_testComment->setPlainText(comment);
    const std::array<QWidget*, 3> boxes{m_summaryNote, m_testComment, m_graphComment};
    for (size_t k = 0; k < 3; ++k) {
        const bool on = m_include[k]->isChecked();
        // An excluded item's label is greyed and its box disabled; the summary note, being the
        // summary's box, is greyed the same way.
        m_labels[k]->setStyleSheet(on ? "color: black;" : "color: #505050;");
        boxes[k]->setEnabled(on);
        if (k == 0) m_summaryNote->setStyleSheet(on ? "color: black;" : "color: #505050;");
    }
    m_filling = false;
}

// The three include switches reach the session only here.
void PrintedCommentsDialog::closeEvent(QCloseEvent* e) {
    GraphPrintSettings& s = m_session.resultsView.graphPrint;
    s.summaries = m_include[0]->isChecked();
    s.comments = m_include[1]->isChecked();
    s.graphComment = m_include[2]->isChecked();
    QDialog::closeEvent(e);
}

// ---- Command line ---------------------------------------------------------------------------------------

bool printGraphPdf(app::Session& session, const std::string& pdf, std::string* why) {
    base::LoggingPrompter prompter;
    GraphSetup setup = defaultGraphSetup();
    // Single test: only the session's current run is graphed.
    setup.multipleTests = false;
    GraphScreen graph(session, prompter, setup);
    // Tips are suppressed; returning false means "Don't show this again" is never recorded.
    graph.showTip = [](const std::string&, QWidget*) { return false; };
    graph.resize(1100, 640);
    // rebuild builds the model and draws it before anything is printed.
    graph.rebuild();
    QString reason;
    // Colour printing is always used; the failure reason is passed out only when the caller gave
    // somewhere to put it.
    const bool ok = graph.printToPdf(QString::fromStdString(pdf), true, &reason);
    if (why) *why = reason.toStdString();
    return ok;
}

} // namespace lw::results::ui
