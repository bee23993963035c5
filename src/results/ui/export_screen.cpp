/*
 * Runs the Output ASCII File dialog over the results table and the current run's graph data. Five
 * check boxes give the ExportOptions, and the list gives the selected data types. Every change
 * rebuilds the count line and preview through the text_export builders, and OK runs the same
 * builders to write the file. The options are loaded from the configuration on opening and saved
 * back in done. So they are kept whether the dialog is accepted, cancelled or closed by losing the
 * focus.
 */
#include "results/ui/export_screen.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/text_io.h"
#include "platform/dialogs.h"
#include "platform/focus_closer.h"
#include "platform/qt_text.h"
#include "results/history_table.h"

namespace lw::results::ui {

using platform::qLines;

ExportScreen::ExportScreen(app::Session& session, base::Prompter& prompter,
                           std::vector<std::vector<std::string>> table, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName("exportScreen");
    setWindowTitle("Output ASCII File");
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    m_data.table = std::move(table);
    // The current run's graph data is the graph file of history entry 0.
    const auto entries = entriesFromConfiguration(session.config);
    if (!entries.empty()) {
        const auto plt = historyGraphFile(session.programFolder, entries[0]);
        if (const auto g = plt.empty() ? std::nullopt : readGraphFile(plt)) m_data.graphRows = g->rows;
    }

    auto* outer = new QHBoxLayout(this);
    auto* optionsFrame = new QGroupBox("ASCII File Options", this);
    auto* ol = new QVBoxLayout(optionsFrame);
    const char* captions[] = {"Include Headings", "Comma Separated", "Graph Data (vs Table)",
                              "Rows (vs Columns)", "Output all data"};
    const ExportOptions stored = exportOptionsFrom(session.config.textOutputOptions);
    const bool values[] = {stored.headings, stored.commaSeparated, stored.graphData, stored.rows, stored.all};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QCheckBox(captions[i], optionsFrame);
        b->setObjectName(QString("option%1").arg(i));
        b->setChecked(values[i]);
        m_boxes[static_cast<size_t>(i)] = b;
        ol->addWidget(b);
        // Option 2 changes what the list holds, so it refills the list. Unchecking option 4 also
        // refills, which drops the selection. Checking option 4 selects every item. Each click
        // ends in a single redraw.
        connect(b, &QCheckBox::clicked, this, [this, i] {
            if (i == 2 || (i == 4 && !m_boxes[4]->isChecked()))
                fillList();
            else if (i == 4)
                m_list->selectAll();
            redraw();
        });
    }
    ol->addWidget(new QLabel("Data Types", optionsFrame));
    m_list = new QListWidget(optionsFrame);
    m_list->setObjectName("dataTypes");
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setMinimumWidth(300);
    // While fillList clears and reselects, itemSelectionChanged fires repeatedly; m_filling holds
    // those redraws back so the caller redraws once.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling) redraw();
    });
    ol->addWidget(m_list, 1);
    outer->addWidget(optionsFrame, 1);

    auto* right = new QVBoxLayout;
    auto* previewFrame = new QGroupBox("Preview", this);
    auto* pl = new QVBoxLayout(previewFrame);
    m_count = new QLabel(previewFrame);
    m_count->setObjectName("countLine");
    pl->addWidget(m_count);
    m_preview = new QPlainTextEdit(previewFrame);
    m_preview->setObjectName("preview");
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Courier New at 8.25 pt when it matches exactly, otherwise the system fixed font at the same
    // size.
    QFont fixed("Courier New");
    fixed.setPointSizeF(8.25);
    fixed.setStyleHint(QFont::Monospace);
    if (!fixed.exactMatch()) {
        fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSizeF(8.25);
    }
    m_preview->setFont(fixed);
    m_preview->setMinimumSize(280, 200);
    pl->addWidget(m_preview, 1);
    right->addWidget(previewFrame, 1);
    auto* notesFrame = new QGroupBox("Notes", this);
    auto* nl = new QVBoxLayout(notesFrame);
    auto* notes = new QLabel(
        "First choose if you want to save detailed Graph Data or Tabular Data (the data you see behind this "
        "screen).  Also choose any other options for the format of the ASCII data file.  \n\nThen click on "
        "the "
        "types of data you want written to the file.  If you want all data written, check the Output All "
        "Data "
        "box.\n\nClick on OK and the program will let you enter a name, folder and/or complete path for "
        "storing "
        "the file.",
        notesFrame);
    notes->setWordWrap(true);
    notes->setMaximumWidth(360);
    nl->addWidget(notes);
    right->addWidget(notesFrame);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("ok");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    connect(ok, &QPushButton::clicked, this, [this] { writeFile(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    outer->addLayout(right);

    // The default dialog opens in the program folder; an empty result means the user cancelled.
    chooseFile = [this](QWidget* p) {
        return platform::chooseFileToSave(p, "Save ASCII Data File",
                                          QString::fromStdString(m_session.programFolder.string()),
                                          "all files (*.*)");
    };
    // The list is filled before the first redraw, so the count and preview reflect its starting
    // selection.
    fillList();
    redraw();
    // Like the menus, the screen goes when another window takes over (the options are kept on closing).
    new platform::FocusLossCloser(this, [this] { reject(); });
}

ExportOptions ExportScreen::options() const {
    ExportOptions o;
    o.headings = m_boxes[0]->isChecked();
    o.commaSeparated = m_boxes[1]->isChecked();
    o.graphData = m_boxes[2]->isChecked();
    o.rows = m_boxes[3]->isChecked();
    o.all = m_boxes[4]->isChecked();
    return o;
}

// Indexes in list order, which are the exportItems indexes that exportLines and
// exportNeedsRpmQuestion expect.
std::vector<int> ExportScreen::selected() const {
    std::vector<int> s;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected()) s.push_back(i);
    return s;
}

void ExportScreen::fillList() {
    m_filling = true;
    m_list->clear();
    for (const auto& item : exportItems(options(), m_data))
        m_list->addItem(qLines(item));
    // With Output all data checked, a freshly filled list starts fully selected.
    if (m_boxes[4]->isChecked()) m_list->selectAll();
    m_filling = false;
}

void ExportScreen::redraw() {
    const ExportOptions o = options();
    const auto sel = selected();
    m_count->setText(qLines(exportCountLine(static_cast<int>(sel.size()), o.graphData)));
    // The preview is cut from the same lines the file would get, so it shows the file's first
    // part.
    m_preview->setPlainText(qLines(exportPreview(o, exportLines(o, sel, m_data))));
}

QString ExportScreen::countLine() const {
    return m_count->text();
}
QString ExportScreen::preview() const {
    return m_preview->toPlainText();
}

bool ExportScreen::writeFile() {
    const ExportOptions o = options();
    const auto sel = selected();
    // The RPM question comes before the file dialog; any answer but Yes (No or Cancel) stops
    // without asking for a name.
    if (exportNeedsRpmQuestion(o, sel)) {
        const base::Answer a = m_prompter.ask(base::Prompt{
            kRpmNotChosenTitle, kRpmNotChosenText, base::Buttons::YesNoCancel, base::Icon::Question, 1});
        if (a != base::Answer::Yes) return false;
    }
    const QString name = chooseFile ? chooseFile(this) : QString();
    if (name.isEmpty()) return false;
    std::string why;
    // The file is written whole from exportFileText. On failure the message names the file and
    // adds the reason after a CR.
    if (!base::writeFileAtomic(name.toStdString(), exportFileText(exportLines(o, sel, m_data)), &why)) {
        m_prompter.message("The file " + name.toStdString() + " could not be written." +
                           std::string(1, base::kCr) + why);
        return false;
    }
    return true;
}

void ExportScreen::done(int r) {
    // accept, reject and the focus closer all end here, so every way of closing saves the options.
    m_session.config.textOutputOptions = storedExportOptions(options());
    QDialog::done(r);
}

} // namespace lw::results::ui
