/*
 * Runs the example library's dialogs: a list of one category's examples, a compare window, and a
 * question that picks among several groups. runExamples drives them: after the optional group
 * question, save mode runs refusal checks and the save route, then opens the compare window with
 * no example and a name box. Browse mode loops list then compare, building a new list each time
 * Back is chosen, so the file is read again. Each window is application-modal and hands reject to
 * a platform::FocusLossCloser. Which outcome the compare window ends with decides whether
 * runExamples reports changed specs.
 */
#include "files/ui/examples_screen.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/build_info.h"
#include "base/page.h"
#include "files/ui/file_list_screen.h"
#include "platform/focus_closer.h"
#include "platform/print_image.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"
#include "spec/example_links.h"
#include "spec/menu_rules.h"

namespace lw::files::ui {

using platform::q;

namespace {

// Fixed width, so the columns line up, at the size of the desktop's font.
QFont fixedFont(const QWidget& w) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::TypeWriter);
    // pointSizeF is not positive when the widget's font was given in pixels; the desktop fixed
    // font then keeps its own size.
    if (w.font().pointSizeF() > 0) f.setPointSizeF(w.font().pointSizeF());
    return f;
}

// The longest line sets the width of a fixed-width text, within the screen.
int textWidth(const QFont& font, const std::vector<std::string>& lines) {
    const QFontMetrics m(font);
    int w = 0;
    for (const auto& l : lines)
        w = std::max(w, m.horizontalAdvance(q(l)));
    // Adds 40 px of margin and caps the width at 1200: a longest line of 700 px gives 740, one of
    // 1300 px gives 1200.
    return std::min(w + 40, 1200);
}

} // namespace

// ---- Examples window -------------------------------------------------------------------------------------

ExamplesScreen::ExamplesScreen(app::Session& session, base::Prompter& prompter, const ExampleRequest& request,
                               QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_request(request) {
    setObjectName("examplesScreen");
    setWindowTitle(tr("Examples"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);
    auto* v = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setObjectName("heading");
    m_heading->setFont(fixedFont(*this));
    m_heading->setStyleSheet("font-weight: bold;");
    // Over the list's text, which starts inside the list's frame.
    m_heading->setIndent(5);
    m_heading->setTextFormat(Qt::PlainText);
    v->addWidget(m_heading);
    m_list = new QListWidget(this);
    m_list->setObjectName("examples");
    m_list->setFont(fixedFont(*this));
    m_list->setUniformItemSizes(true);
    v->addWidget(m_list, 1);
    auto* tip = new QLabel(tr("Tip:  Click to highlight example, double click to choose example."), this);
    tip->setStyleSheet("color: #0000c0;");
    v->addWidget(tip);
    auto* row = new QHBoxLayout;
    m_pick = new QPushButton(tr("Pick"), this);
    m_pick->setObjectName("pick");
    // Pick is the default button, so Enter on the window picks the highlighted row.
    m_pick->setDefault(true);
    m_delete = new QPushButton(tr("Delete"), this);
    m_delete->setObjectName("delete");
    auto* cancel = new QPushButton(tr("Cancel"), this);
    auto* printButton = new QPushButton(tr("Print"), this);
    for (QPushButton* b : {m_pick, m_delete, cancel, printButton})
        row->addWidget(b);
    row->addStretch(1);
    v->addLayout(row);
    // Pick and Delete stay disabled until a row is current; the currentRowChanged handler below
    // keeps them in step, and row -1 turns both off.
    m_pick->setEnabled(false);
    m_delete->setEnabled(false);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int r) {
        m_pick->setEnabled(r >= 0);
        m_delete->setEnabled(r >= 0);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { pick(); });
    connect(m_pick, &QPushButton::clicked, this, [this] { pick(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteChosen(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    // Without this filter the Delete key would go to the list itself and never reach eventFilter.
    m_list->installEventFilter(this);
    new platform::FocusLossCloser(this, [this] { reject(); });
    // Reading the file at construction also sizes the window to the lines it read.
    reload();
}

bool ExamplesScreen::eventFilter(QObject* watched, QEvent* e) {
    // The Delete key on the list acts as the Delete button.
    if (watched == m_list && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        deleteChosen();
        // Returning true consumes the key, so the list does not handle it as well.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void ExamplesScreen::reload() {
    // The file is kept in m_file so that runExamples hands the compare window the same contents
    // the list rows were built from.
    m_file = readExampleFile(m_session.programFolder, m_request.category, &m_prompter);
    m_lines = listLines(m_file, app::listItemsOf(m_session));
    const std::string head = headingLine(m_file);
    m_heading->setText(q(head));
    m_list->clear();
    for (const auto& l : m_lines)
        m_list->addItem(q(l));
    // No row is current after a reload, so a row index from before a delete cannot be picked or
    // deleted by accident.
    m_list->setCurrentRow(-1);
    // The heading joins the lines when measuring width, so it is never cut off. The width is at
    // least 520, and 8 to 22 rows are shown: 3 examples still give 8 rows of height, 30 give 22.
    std::vector<std::string> all = m_lines;
    all.push_back(head);
    const int w = std::max(textWidth(m_list->font(), all), 520);
    const int rows = std::clamp(static_cast<int>(m_lines.size()), 8, 22);
    platform::openAtSize(*this, QSize(w + 30, QFontMetrics(m_list->font()).lineSpacing() * rows + 150));
}

void ExamplesScreen::pick() {
    const int r = m_list->currentRow();
    // The list rows are built from m_lines one to one, so this bound also rejects a stale row.
    if (r < 0 || static_cast<size_t>(r) >= m_lines.size()) return;
    m_chosen = r;
    m_chosenLine = m_lines[static_cast<size_t>(r)];
    accept();
}

void ExamplesScreen::deleteChosen() {
    const int r = m_list->currentRow();
    if (r < 0 || static_cast<size_t>(r) >= m_lines.size()) return;
    // The index and the line text both go to deleteExample; the list is read again only when the
    // rewrite is Done, otherwise it stays as shown.
    if (deleteExample(m_session.programFolder, m_request.category, static_cast<size_t>(r),
                      m_lines[static_cast<size_t>(r)], m_session.beginnerLevel,
                      m_prompter) == RewriteOutcome::Done)
        reload();
}

void ExamplesScreen::print() {
    // When readyPrinter gives no printer, nothing is printed.
    if (QPrinter* printer = platform::readyPrinter(this)) printPages(*printer);
}

void ExamplesScreen::printPages(QPrinter& printer) {
    QPainter p;
    if (!platform::beginPrinting(p, printer, this)) return;
    const QRect page = p.viewport();
    QFont font = fixedFont(*this);
    font.setPointSize(10);
    p.setFont(font);
    // Line spacing is measured against the printer's device, so y is in printer units rather than
    // screen pixels.
    const int line = QFontMetrics(font, &printer).lineSpacing();
    const QDateTime now = QDateTime::currentDateTime();
    // The am or pm suffix comes from the hour alone: before 12 gives am, otherwise pm.
    const QString stamp =
        QString::fromStdString(base::printedDate(now.date().year(), now.date().month(), now.date().day())) +
        now.toString("  h:mm:ss ") + (now.time().hour() < 12 ? "am" : "pm");
    int pageNo = 0;
    int y = 0;
    // A page break is issued only from the second page on. Each page starts with a header block:
    // the version, date and page line, the window title, then the column heading.
    auto newPage = [&] {
        if (pageNo > 0) printer.newPage();
        ++pageNo;
        y = line;
        p.drawText(0, y,
                   QString("Launchwise Pro v%1     %2     Page %3").arg(base::kVersion, stamp).arg(pageNo));
        y += 2 * line;
        p.drawText(0, y, windowTitle());
        y += line;
        p.drawText(0, y, m_heading->text());
        y += 2 * line;
    };
    newPage();
    for (const auto& l : m_lines) {
        // A new page starts once y passes 93% of the viewport: for a height of 1000, any line that
        // would start below 930.
        if (y > page.height() * 0.93) newPage();
        p.drawText(0, y, q(l));
        y += line;
    }
    p.end();
}

// ---- Compare window --------------------------------------------------------------------------------------

CompareScreen::CompareScreen(app::Session& session, base::Prompter& prompter, const ExampleRequest& request,
                             const ExampleFile& file, std::optional<size_t> index, const std::string& line,
                             QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_request(request), m_file(file),
      m_index(index), m_line(line) {
    setObjectName("compareScreen");
    setWindowTitle(index ? "Compare Current specs with: " + q(linkedExampleName(file, line))
                         : tr("Current Specs to be Saved"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);
    auto* v = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("compareText");
    m_text->setReadOnly(true);
    m_text->setFont(fixedFont(*this));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The example is null in save mode and whenever the index is outside the file's examples, so
    // compareLines gets no example in either case.
    const Example* example = index && *index < file.examples.size() ? &file.examples[*index] : nullptr;
    const auto lines = compareLines(file, request, session.specs, example, app::listItemsOf(session),
                                    app::specNamesOf(session));
    QString all;
    for (const auto& l : lines)
        all += q(l) + "\n";
    m_text->setPlainText(all);
    v->addWidget(m_text, 1);
    auto* row = new QHBoxLayout;
    // Browse mode offers Load, Back and Cancel; save mode offers a name box with Save and Cancel,
    // and only there is m_name created.
    if (index) {
        auto* load = new QPushButton(tr("Load In These Example Specs"), this);
        load->setObjectName("load");
        load->setDefault(true);
        auto* backButton = new QPushButton(tr("Back"), this);
        backButton->setObjectName("back");
        auto* cancel = new QPushButton(tr("Cancel"), this);
        row->addWidget(load);
        row->addWidget(backButton);
        row->addWidget(cancel);
        connect(load, &QPushButton::clicked, this, [this] { this->load(); });
        connect(backButton, &QPushButton::clicked, this, [this] { back(); });
        connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    } else {
        row->addWidget(new QLabel(tr("Example Name"), this));
        m_name = new QLineEdit(this);
        m_name->setObjectName("exampleName");
        // The name must fit the list's name column with its two blanks.
        m_name->setMaxLength(std::max(file.nameWidth() - 2, 1));
        row->addWidget(m_name, 1);
        auto* saveButton = new QPushButton(tr("Save"), this);
        saveButton->setObjectName("save");
        saveButton->setDefault(true);
        auto* cancel = new QPushButton(tr("Cancel"), this);
        row->addWidget(saveButton);
        row->addWidget(cancel);
        connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
        connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    }
    row->addStretch(1);
    v->addLayout(row);
    new platform::FocusLossCloser(this, [this] { reject(); });
    // The window grows with the number of columns.
    const QFontMetrics m(m_text->font());
    std::vector<std::string> widest = lines;
    // The width is the widest line plus 20, at least 560. The height allows room for 3 more lines
    // plus 90 px, at most 680: 20 lines at 16 px give 23 × 16 + 90 = 458.
    platform::openAtSize(*this,
                         QSize(std::max(textWidth(m_text->font(), widest) + 20, 560),
                               std::min(m.lineSpacing() * (static_cast<int>(lines.size()) + 3) + 90, 680)));
}

void CompareScreen::load() {
    // No index means save mode, where there is nothing to load.
    if (!m_index) return;
    app::loadExampleIntoSession(m_session, m_prompter, m_file, *m_index, m_request, m_line);
    // Loaded is the only outcome for which browsing in runExamples returns true.
    done(Loaded);
}

void CompareScreen::back() {
    // Back makes runExamples open a new list, which reads the file again.
    done(Back);
}

bool CompareScreen::save() {
    // In browse mode m_name is null, so saving does nothing.
    if (!m_name) return false;
    // When saving is not Done the window stays open, so another name can be typed.
    if (app::saveExampleFromSession(m_session, m_prompter, m_request, m_name->text().toStdString()) !=
        RewriteOutcome::Done)
        return false;
    done(Saved);
    return true;
}

// ---- Choice question -------------------------------------------------------------------------------------

ChoiceScreen::ChoiceScreen(const QString& title, const QStringList& items, QWidget* parent)
    : QDialog(parent) {
    setObjectName("exampleChoice");
    setWindowTitle(title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);
    auto* v = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->addItems(items);
    // Row 0 is current from the start, so OK without a click chooses the first group.
    m_list->setCurrentRow(0);
    v->addWidget(m_list);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    v->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // The height is 120 px plus 28 per item: 3 items give 204.
    resize(320, 60 + 28 * static_cast<int>(items.size()) + 60);
}

void ChoiceScreen::choose(int row) {
    // Selecting the row then accepting gives the same result as choosing that row and pressing OK.
    m_list->setCurrentRow(row);
    accept();
}

// ---- The flow --------------------------------------------------------------------------------------------

bool runExamples(app::Session& session, base::Prompter& prompter, const app::ExampleChoices& choices,
                 bool save, QWidget* parent) {
    // With no choices there is nothing to run, and the specs are unchanged.
    if (choices.choices.empty()) return false;
    size_t chosen = 0;
    // A single choice is taken without asking.
    if (choices.choices.size() > 1) {
        QStringList items;
        for (const auto& c : choices.choices)
            items << q(c.text);
        ChoiceScreen ask(q(choices.title), items, parent);
        // Cancel, or OK with no row current, ends the flow with the specs unchanged.
        if (ask.exec() != QDialog::Accepted || ask.list()->currentRow() < 0) return false;
        chosen = static_cast<size_t>(ask.list()->currentRow());
    }
    const ExampleRequest request = choices.choices[chosen].request;

    if (save) {
        // The group chosen is already an example: saving it again under another name would only confuse.
        const auto& link = spec::exampleLinks()[static_cast<size_t>(request.group)];
        const std::string linked = session.specs.get(link.nameCell);
        if (!linked.empty() && request.group != ExampleGroup::Engine) {
            prompter.message(spec::alreadyAnExampleText(linked));
            return false;
        }
        const app::SaveRoute route = app::saveRoute(session, request);
        // The notice is asked before the route kind is checked, so it is shown even when the route
        // is then refused.
        if (route.notice) prompter.ask(*route.notice);
        if (route.kind == app::SaveRoute::Refused) return false;
        // The racing clutch route goes to the name box for that file kind instead of the example
        // file, and reports no change whatever the box does.
        if (route.kind == app::SaveRoute::RacingClutchFile) {
            NameBoxScreen box(session, prompter, FileKind::RacingClutch, parent);
            box.exec();
            return false;
        }
        const ExampleFile file = readExampleFile(session.programFolder, request.category, &prompter);
        // Save mode: no example index and an empty line; only a Saved outcome counts as a change.
        CompareScreen compare(session, prompter, request, file, std::nullopt, "", parent);
        return compare.exec() == CompareScreen::Saved;
    }

    for (;;) {
        // A new list window on each pass, so after Back the file is read afresh.
        ExamplesScreen list(session, prompter, request, parent);
        // Cancel, or an accept without a chosen row, ends browsing with no change.
        if (list.exec() != QDialog::Accepted || list.chosenIndex() < 0) return false;
        const ExampleFile file = list.file();
        CompareScreen compare(session, prompter, request, file, static_cast<size_t>(list.chosenIndex()),
                              list.chosenLine(), parent);
        const int outcome = compare.exec();
        // Back returns to a new list; any other outcome ends the loop, and only Loaded reports
        // changed specs.
        if (outcome == CompareScreen::Back) continue;
        return outcome == CompareScreen::Loaded;
    }
}

} // namespace lw::files::ui
