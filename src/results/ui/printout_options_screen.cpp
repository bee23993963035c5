/*
 * Shows the five printout options as check boxes read from the session's printOptions, one of them
 * hidden, with buttons that print the results report or a blank worksheet. Each path that prints
 * or leaves the screen (the two print buttons, closing and losing the focus) first calls store,
 * which writes the boxes back to the configuration, so the print functions read the options as the
 * boxes show them. open keeps at most one such screen per parent and lets it delete itself on
 * close.
 */
#include "results/ui/printout_options_screen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/focus_closer.h"
#include "results/printout.h"
#include "results/ui/printouts.h"

namespace lw::results::ui {

PrintoutOptionsScreen::PrintoutOptionsScreen(app::Session& session, base::Prompter& prompter,
                                             bool historyShown, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName("printoutOptionsScreen");
    setWindowTitle(kPrintoutOptionsTitle);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Include in the Printed Report"), this);
    auto* bl = new QVBoxLayout(box);
    // A caption's index is its option's index; option 2 has an empty caption because it is hidden
    // below.
    const char* captions[5] = {"Vehicle Input Specs (pages after the results)", "Vehicle Comments", "",
                               "Ask for a Report Comment (printed at the top of each page)",
                               "History Table (while the History is shown)"};
    for (int i = 0; i < 5; ++i) {
        auto* c = new QCheckBox(tr(captions[i]), box);
        c->setObjectName(QString("printOption%1").arg(i));
        c->setChecked(printOptionOn(session.config.printOptions, i));
        m_boxes[static_cast<size_t>(i)] = c;
        bl->addWidget(c);
    }
    // Option 2 is kept in the settings but not offered.
    m_boxes[2]->setVisible(false);
    // The history table option can only be changed while the history is shown; its stored value is
    // kept either way.
    m_boxes[kPrintHistoryTable]->setEnabled(historyShown);
    outer->addWidget(box);

    auto button = [this, outer](const char* name, const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        outer->addWidget(b);
        return b;
    };
    // As the default button, Print Report answers the Enter key.
    button("printReport", tr("Print Report Using These Specs"), [this] { printReport(); })->setDefault(true);
    button("printWorksheet", tr("Print Blank Worksheet"), [this] { printWorksheet(); });
    button("close", tr("Close"), [this] { close(); });
    auto* note = new QLabel(
        QString::fromStdString(printoutOptionsNote(spec::readManualPages(session.programFolder))), this);
    note->setObjectName("note");
    outer->addWidget(note);
    new platform::FocusLossCloser(this, [this] {
        store();
        close();
    });
}

PrintoutOptionsScreen* PrintoutOptionsScreen::open(app::Session& session, base::Prompter& prompter,
                                                   bool historyShown, QWidget* parent, bool worksheet) {
    // An older screen found among the parent's children is closed first; without a parent none is
    // looked for.
    if (parent)
        if (auto* old = parent->findChild<PrintoutOptionsScreen*>()) old->close();
    auto* s = new PrintoutOptionsScreen(session, prompter, historyShown, parent);
    // Closing deletes the screen, so the returned pointer must not be kept past that.
    s->setAttribute(Qt::WA_DeleteOnClose);
    if (worksheet) {
        // The main screen's worksheet always asks for its comment.
        session.config.printOptions[kPrintAskComment] = 1;
        s->option(kPrintAskComment)->setChecked(true);
    }
    s->show();
    // The screen is shown first so it is already on screen when the worksheet's comment box
    // appears.
    if (worksheet) s->printWorksheet();
    return s;
}

void PrintoutOptionsScreen::store() {
    // All five values are written, the hidden option 2 included, which keeps the value it was
    // loaded with.
    for (int i = 0; i < 5; ++i)
        m_session.config.printOptions[static_cast<size_t>(i)] =
            m_boxes[static_cast<size_t>(i)]->isChecked() ? 1 : 0;
}

bool PrintoutOptionsScreen::printReport() {
    store();
    return printResultsReport(m_session, m_prompter, this);
}

bool PrintoutOptionsScreen::printWorksheet() {
    store();
    return printBlankWorksheet(m_session, m_prompter, this);
}

void PrintoutOptionsScreen::closeEvent(QCloseEvent* e) {
    store();
    QDialog::closeEvent(e);
}

} // namespace lw::results::ui
