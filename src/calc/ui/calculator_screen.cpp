/*
 * Shows one calculator form as a Qt dialog. The constructor loads the environment and the form,
 * turns the graph set-up into its chain form when asked, builds the widgets once from the form's
 * groups, then refresh copies the form's state into them. User actions go through chooseItem,
 * markItem and leaveBox (run on focus-out) into the calc functions, which recompute the form;
 * afterRecompute then refreshes and may pause input briefly. Use Calc Value or Make Graph first
 * checks the focused box, then stores the value or hands over a graph set-up and closes.
 * m_checking and m_closing keep leaveBox from running while a message is up or the screen is
 * closing.
 */
#include "calc/ui/calculator_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "app/caption.h"
#include "base/page.h"
#include "base/text_number.h"
#include "calc/graph_setup.h"
#include "calc/use_value.h"
#include "files/preferences.h"
#include "platform/column_list.h"
#include "platform/focus_closer.h"
#include "platform/key_filter.h"
#include "platform/print_image.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"

namespace lw::calc::ui {

using platform::q;

CalculatorScreen::CalculatorScreen(app::Session& session, base::Prompter& prompter, int number, bool rearAxle,
                                   QWidget* parent, std::optional<bool> windMonitored,
                                   std::optional<int> chainGraph)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QString("calculator%1").arg(number));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // An explicit windMonitored argument wins; otherwise the weather-station preference switch
    // must equal 2.
    m_env = loadEnvironment(session.programFolder, session.specs, session.curveTable,
                            windMonitored.value_or(session.prefs.sw(files::kSwitchWeatherStation) == 2));
    m_form =
        openCalculator(number, rearAxle, readCalcDefinition(session.programFolder, number), m_env, prompter);
    // A page is remembered only for calculators that have one.
    if (const auto page = calcPage(number)) session.screens.calculatorPage = *page;
    // This must run before build: build makes widgets from groupSizes and hasDescription, so the
    // chain form gets one input group and no description box.
    if (chainGraph && number == kGraphSetupCalc) prepareChainGraphSetup(m_form, *chainGraph);
    build();
    refresh();
    platform::KeyboardFilter::install(this);
    // Losing focus cancels the screen, closing it without storing.
    new platform::FocusLossCloser(this, [this] { cancel(); });
}

void CalculatorScreen::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    outer->setSpacing(8);

    // Results go at the top, then the description, the input groups and finally the buttons.
    buildResults(outer);
    buildDescription(outer);
    buildInputGroups(outer);
    buildButtons(outer);
}

void CalculatorScreen::buildResults(QVBoxLayout* outer) {
    auto* results = new QGridLayout;
    results->setHorizontalSpacing(10);
    for (size_t i = 0; i < m_form.results.size(); ++i) {
        auto* name = new QLabel(this);
        name->setObjectName(QString("resultName%1").arg(i + 1));
        auto* value = new QLabel(this);
        value->setObjectName(QString("resultValue%1").arg(i + 1));
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        // widenFirstResult gives the first result a 200-pixel minimum width instead of 110.
        value->setMinimumWidth(m_form.widenFirstResult && i == 0 ? 200 : 110);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setStyleSheet("QLabel { background: white; padding: 2px 6px; font-weight: bold; }");
        results->addWidget(name, static_cast<int>(i), 0);
        results->addWidget(value, static_cast<int>(i), 1);
        m_resultNames.push_back(name);
        m_resultValues.push_back(value);
    }
    results->setColumnStretch(2, 1);
    outer->addLayout(results);
}

void CalculatorScreen::buildDescription(QVBoxLayout* outer) {
    if (m_form.hasDescription) {
        m_descriptionBox = new QGroupBox(this);
        auto* l = new QVBoxLayout(m_descriptionBox);
        m_description = new QLabel(m_descriptionBox);
        m_description->setObjectName("description");
        m_description->setWordWrap(true);
        m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        // The box is at least one text line tall.
        const int lines = std::max(1, m_form.descriptionLines);
        m_description->setMinimumHeight(lines * m_description->fontMetrics().lineSpacing());
        l->addWidget(m_description);
        outer->addWidget(m_descriptionBox);
    }
}

void CalculatorScreen::buildInputGroups(QVBoxLayout* outer) {
    auto* groupsRow = new QHBoxLayout;
    groupsRow->setSpacing(10);
    int n = 1;
    // Inputs are numbered 1.. across the groups in order. For example, groupSizes {3, 2} puts
    // inputs 1-3 in the first box and 4-5 in the second. Numbering stops at kMaxInputs whatever
    // the groups ask for.
    for (size_t g = 0; g < m_form.groupSizes.size(); ++g) {
        auto* box = new QGroupBox(this);
        box->setFocusPolicy(Qt::ClickFocus);
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(5);
        grid->setColumnStretch(0, 1);
        for (int i = 0; i < m_form.groupSizes[g] && n <= kMaxInputs; ++i, ++n) {
            buildInput(box, grid, i, n);
        }
        // A stretching row after a group's last input pushes its inputs to the top.
        grid->setRowStretch(2 * m_form.groupSizes[g] + 1, 1);
        m_groups.push_back(box);
        groupsRow->addWidget(box, 1);
    }
    outer->addLayout(groupsRow, 1);
}

// Input n, the i-th of its group: a multi-select list, a list or a number box, under or beside its caption.
void CalculatorScreen::buildInput(QGroupBox* box, QGridLayout* grid, int i, int n) {
    const CalcInput& in = m_form.in(n);
    auto* caption = new QLabel(box);
    // The widget arrays are indexed by n-1.
    m_captions[static_cast<size_t>(n - 1)] = caption;
    if (in.multi) {
        auto* l = new QListWidget(box);
        l->setObjectName(QString("multiList%1").arg(n));
        l->setSelectionMode(QAbstractItemView::MultiSelection);
        platform::showInColumns(*l); // name and description columns (the channel list)
        l->setMinimumHeight(12 * l->fontMetrics().lineSpacing());
        // inputOf recognises only number boxes and combo lists, so for this list the filter only
        // lets the post-result pause swallow clicks.
        l->installEventFilter(this);
        // Each item whose selection differs from the form's mark goes through markItem on its own,
        // so a change to several items brings one recompute per item.
        connect(l, &QListWidget::itemSelectionChanged, this, [this, n] {
            QListWidget* w = multiList(n);
            const auto& marks = m_form.in(n).marks;
            for (int i = 0; i < w->count() && i < static_cast<int>(marks.size()); ++i)
                if (w->item(i)->isSelected() != marks[static_cast<size_t>(i)])
                    markItem(n, i, w->item(i)->isSelected());
        });
        m_multi[static_cast<size_t>(n - 1)] = l;
        grid->addWidget(caption, 2 * i, 0, 1, 2);
        grid->addWidget(l, 2 * i + 1, 0, 1, 2);
        grid->setRowStretch(2 * i + 1, 1);
        caption->setBuddy(l);
    } else if (in.list) {
        auto* c = new QComboBox(box);
        c->setObjectName(QString("list%1").arg(n));
        c->setMinimumContentsLength(18);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->installEventFilter(this);
        // activated fires only on a user choice; refresh's own setCurrentIndex does not call
        // chooseItem.
        connect(c, &QComboBox::activated, this, [this, n](int index) { chooseItem(n, index); });
        m_lists[static_cast<size_t>(n - 1)] = c;
        grid->addWidget(caption, 2 * i, 0, 1, 2);
        grid->addWidget(c, 2 * i + 1, 0, 1, 2);
        caption->setBuddy(c);
    } else {
        auto* e = new QLineEdit(box);
        e->setObjectName(QString("box%1").arg(n));
        e->setMaximumWidth(100);
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
        m_boxes[static_cast<size_t>(n - 1)] = e;
        // A number box sits beside its caption on row 2i, while lists sit under their caption and
        // span both columns.
        grid->addWidget(caption, 2 * i, 0);
        grid->addWidget(e, 2 * i, 1);
        caption->setBuddy(e);
    }
}

void CalculatorScreen::buildButtons(QVBoxLayout* outer) {
    m_buttons = new QWidget(this);
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    // The graph set-up labels this button Make Graph; both labels run useCalcValue.
    m_use = new QPushButton(m_form.number == kGraphSetupCalc ? tr("Make Graph") : tr("Use Calc Value"),
                            m_buttons);
    m_use->setObjectName("useCalcValue");
    auto* help = new QPushButton(tr("Help"), m_buttons);
    help->setObjectName("help");
    auto* cancelButton = new QPushButton(tr("Cancel"), m_buttons);
    cancelButton->setObjectName("cancel");
    auto* printButton = new QPushButton(tr("Print"), m_buttons);
    printButton->setObjectName("print");
    for (QPushButton* b : {m_use, help, cancelButton, printButton}) {
        // With autoDefault off, Enter does not press a button. The event filter lets the pause
        // cover the buttons too.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 28);
        row->addWidget(b);
    }
    connect(m_use, &QPushButton::clicked, this, [this] { useCalcValue(); });
    connect(help, &QPushButton::clicked, this, [this] { openHelp(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    outer->addWidget(m_buttons);
}

// Copies the whole form into the widgets, so it can run after every change.
void CalculatorScreen::refresh() {
    setWindowTitle(q(m_form.caption));
    for (size_t i = 0; i < m_resultNames.size(); ++i) {
        const CalcResult& r = m_form.results[i];
        m_resultNames[i]->setText(q(r.name));
        m_resultNames[i]->setEnabled(!r.greyed);
        m_resultValues[i]->setText(q(r.value));
        m_resultNames[i]->setVisible(r.visible);
        m_resultValues[i]->setVisible(r.visible);
    }
    if (m_descriptionBox) {
        m_descriptionBox->setTitle(q(m_form.descriptionCaption));
        m_description->setText(platform::promptText(m_form.description));
    }
    // Groups with no matching caption keep their earlier title.
    for (size_t g = 0; g < m_groups.size() && g < m_form.groupCaptions.size(); ++g)
        m_groups[g]->setTitle(q(m_form.groupCaptions[g]));
    for (int n = 1; n <= kMaxInputs; ++n) {
        const CalcInput& in = m_form.in(n);
        QLabel* caption = inputCaption(n);
        // Inputs beyond the built groups have no caption widget and are skipped.
        if (!caption) continue;
        QWidget* control = in.multi  ? static_cast<QWidget*>(multiList(n))
                           : in.list ? static_cast<QWidget*>(list(n))
                                     : static_cast<QWidget*>(box(n));
        caption->setText(q(base::trim(in.caption)));
        for (QWidget* w : {static_cast<QWidget*>(caption), control}) {
            w->setEnabled(in.enabled);
            w->setVisible(in.visible);
        }
        if (in.multi) {
            QListWidget* l = multiList(n);
            // Blocking signals keeps each setSelected here from running markItem.
            const QSignalBlocker block(l);
            // The list is filled again only when the item count differs; a list with the same
            // count keeps the text it already shows.
            if (l->count() != static_cast<int>(in.items.size())) {
                l->clear();
                for (const auto& it : in.items)
                    l->addItem(q(it));
            }
            for (int i = 0; i < l->count() && i < static_cast<int>(in.marks.size()); ++i)
                l->item(i)->setSelected(in.marks[static_cast<size_t>(i)]);
        } else if (in.list) {
            QComboBox* c = list(n);
            const QSignalBlocker block(c);
            QStringList items;
            for (const auto& it : in.items)
                items << q(it);
            QStringList shown;
            for (int i = 0; i < c->count(); ++i)
                shown << c->itemText(i);
            // The combo is filled again only when its text differs; a selected value of -1 leaves
            // it blank.
            if (items != shown) {
                c->clear();
                c->addItems(items);
            }
            c->setCurrentIndex(in.selected);
        } else {
            // The text is set only when it differs, so the cursor in an unchanged box stays where
            // it is.
            if (box(n)->text() != q(in.text)) {
                const QSignalBlocker block(box(n));
                box(n)->setText(q(in.text));
            }
            // A refused entry goes back to the last accepted text.
            if (!box(n)->hasFocus()) m_focusText[static_cast<size_t>(n - 1)] = q(in.text);
        }
    }
}

void CalculatorScreen::afterRecompute(bool firstResult) {
    refresh();
    // A first result holds the screen still for a moment, so a racer sees it before typing on.
    if (firstResult && pauseMs > 0) {
        m_pauseFor = pauseMs;
        m_paused.start();
    }
}

// Only number boxes and combo lists map to an input number; anything else, including null, gives
// 0.
int CalculatorScreen::inputOf(const QObject* w) const {
    for (int n = 1; n <= kMaxInputs; ++n)
        if (w && (w == m_boxes[static_cast<size_t>(n - 1)] || w == m_lists[static_cast<size_t>(n - 1)]))
            return n;
    return 0;
}

bool CalculatorScreen::leaveBox(int n) {
    QLineEdit* e = box(n);
    // While a check or message is already running, or the screen is closing, the box counts as
    // accepted and nothing is recomputed.
    if (!e || m_checking || m_closing) return true;
    const std::string typed = e->text().toStdString();
    const std::string before = m_focusText[static_cast<size_t>(n - 1)].toStdString();
    // Text equal to the form's current text is accepted without a check.
    if (typed == m_form.in(n).text) return true;
    m_checking = true;
    // The pause starts only when this leave gives result 1 for the first time.
    const bool wasEmpty = m_form.result(1).empty();
    const LeaveResult r = leaveNumberBox(m_form, n, typed, before, m_env, m_prompter);
    m_checking = false;
    // A refused entry gets back the text it had on focus-in. The refocus is queued with a zero
    // timer so it runs after the focus change now under way.
    if (r == LeaveResult::Refused) {
        const QSignalBlocker block(e);
        e->setText(q(before));
        QTimer::singleShot(0, e, [e] {
            e->setFocus();
            e->selectAll();
        });
    }
    afterRecompute(wasEmpty && !m_form.result(1).empty());
    // Returns false only when the entry was refused.
    return r != LeaveResult::Refused;
}

void CalculatorScreen::chooseItem(int n, int index) {
    // Ignored while closing, or when input n is not a combo list.
    if (m_closing || !list(n)) return;
    const bool wasEmpty = m_form.result(1).empty();
    calc::chooseItem(m_form, n, index, m_env, m_prompter);
    afterRecompute(wasEmpty && !m_form.result(1).empty());
}

void CalculatorScreen::markItem(int n, int index, bool on) {
    if (m_closing || !multiList(n)) return;
    calc::markItem(m_form, n, index, on, m_env, m_prompter);
    // A mark never starts the pause.
    afterRecompute(false);
}

void CalculatorScreen::setGraphSetup(const results::GraphSetup& current) {
    // Only the graph set-up takes this; keeping current lets Make Graph keep the fields the form
    // does not show.
    if (m_form.number != kGraphSetupCalc) return;
    m_graphCurrent = current;
    showGraphSetup(m_form, current);
    refresh();
}

// Returns true when focus is not in a number box; otherwise it runs the same check as leaving the
// box, so the typed value counts before Use or Print.
bool CalculatorScreen::leaveFocusedBox() {
    const int n = inputOf(QApplication::focusWidget());
    return !(n && box(n)) || leaveBox(n);
}

void CalculatorScreen::useCalcValue() {
    // A refused box keeps the screen open with that box refocused.
    if (!leaveFocusedBox()) return;
    if (m_form.number == kGraphSetupCalc && isChainGraphSetup(m_form)) {
        auto chosen = chosenChainData(m_form);
        if (const auto* refusal = std::get_if<std::string>(&chosen)) {
            // m_checking is set while the message shows, so focus moving to the message does not
            // run leaveBox.
            m_checking = true;
            m_prompter.message(*refusal);
            m_checking = false;
            return;
        }
        // The opener reads the chosen index (0..3) after accept closes the dialog as accepted.
        m_madeChainGraph = std::get<int>(chosen);
        m_closing = true;
        accept();
        return;
    }
    if (m_form.number == kGraphSetupCalc) {
        // Make Graph: the opener takes the set-up and draws the graph.
        auto made = chosenGraphSetup(m_form, m_graphCurrent);
        if (const auto* refusal = std::get_if<std::string>(&made)) {
            m_checking = true;
            m_prompter.message(*refusal);
            m_checking = false;
            return;
        }
        m_madeGraph = std::get<results::GraphSetup>(made);
        m_closing = true;
        accept();
        return;
    }
    // The store target carries today's date as MM/dd/yyyy.
    StoreTarget target{m_session.specs, m_session.curveTable, m_session.programFolder,
                       QDate::currentDate().toString("MM/dd/yyyy").toStdString()};
    m_checking = true;
    const UseOutcome outcome = calc::useCalcValue(m_form, m_env, target, m_prompter);
    m_checking = false;
    // Every store except one from calculator 31 marks the specs as changed.
    if (target.stored && m_form.number != 31) m_session.specsChanged = true;
    // StayOpen leaves the screen as it is; Stored emits valueStored before closing; any other
    // outcome closes without the signal.
    if (outcome == UseOutcome::StayOpen) return;
    if (outcome == UseOutcome::Stored) emit valueStored();
    m_closing = true;
    close();
}

void CalculatorScreen::openHelp() {
    // Topic 580 gets the remembered calculator page after the topic, as " (p 12 )".
    const int topic = calcHelpTopic(m_form.number);
    if (openHelpWindow)
        openHelpWindow(*this, topic,
                       topic == 580 ? " (p " + q(m_session.screens.calculatorPage) + " )" : QString());
}

void CalculatorScreen::print() {
    // The focused box is checked first, so the printed image shows its recomputed results.
    leaveFocusedBox();
    const std::string comment = m_prompter.input(
        base::InputPrompt{"Printed Comment", "Enter a comment to print with this screen.", " "});
    // An empty answer prints nothing.
    if (comment.empty()) return;
    if (QPrinter* printer = platform::readyPrinter(this)) printPage(*printer, q(comment));
}

void CalculatorScreen::printPage(QPrinter& printer, const QString& comment) {
    // The screen as it stands, without its command buttons.
    m_buttons->hide();
    const QPixmap image = grab();
    m_buttons->show();
    QPainter p;
    if (!platform::beginPrinting(p, printer, this)) return;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double dpi = printer.resolution();
    const double w = page.width();
    QFont body("DejaVu Sans", 10);
    p.setFont(QFont("DejaVu Sans", 12, QFont::Bold));
    double y = 0;
    // Lines are a quarter inch in printer pixels; at 600 dpi that is 150.
    const double line = dpi * 0.25;
    p.drawText(QRectF(0, y, w, line), Qt::AlignLeft | Qt::AlignVCenter,
               q(base::trim(std::string(app::kProgramTitle))));
    y += line * 1.3;
    p.setFont(body);
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp =
        QString::fromStdString(base::printedDate(now.date().year(), now.date().month(), now.date().day())) +
        now.toString(" h:mm ") + (now.time().hour() < 12 ? "am" : "pm");
    p.drawText(QRectF(0, y, w, line), Qt::AlignLeft | Qt::AlignVCenter,
               "Engine File: " + q(m_session.current.displayName) + QString(10, ' ') + stamp);
    y += line;
    p.drawText(QRectF(0, y, w, line), Qt::AlignLeft | Qt::AlignVCenter, comment);
    y += line * 1.5;
    // The image is scaled to fit both 80% of the page width and the height left, whichever scale
    // is smaller. For example, a 4800-pixel page and an 800-pixel-wide image give 4.8, but 3000
    // pixels left for a 1000-pixel-high image give 3.0, so 3.0 is used.
    const double scale = std::min(w * 0.8 / image.width(), (page.height() - y) / image.height());
    p.drawPixmap(QRectF(0, y, image.width() * scale, image.height() * scale), image, QRectF(image.rect()));
    p.end();
}

// Sets input n from outside the widgets and returns false when the value is refused.
bool CalculatorScreen::enter(int n, const QString& value) {
    const bool wasEmpty = m_form.result(1).empty();
    const auto refused = setInput(m_form, n, value.toStdString(), m_env, m_prompter);
    afterRecompute(wasEmpty && !m_form.result(1).empty());
    return !refused;
}

void CalculatorScreen::cancel() {
    // A second call is ignored, so the screen closes only once.
    if (m_closing) return;
    m_closing = true;
    close();
}

bool CalculatorScreen::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    // During the pause, key and mouse presses are swallowed; the first event after it ends clears
    // the pause.
    if (m_pauseFor > 0) {
        if (m_paused.elapsed() < m_pauseFor) {
            if (t == QEvent::KeyPress || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease)
                return true;
        } else {
            m_pauseFor = 0;
        }
    }
    const int n = inputOf(watched);
    if (n && box(n)) {
        // Focus-in saves the text to restore after a refusal; focus-out runs the check unless the
        // screen is closing.
        if (t == QEvent::FocusIn) m_focusText[static_cast<size_t>(n - 1)] = box(n)->text();
        if (t == QEvent::FocusOut && !m_closing) leaveBox(n);
    }
    return QDialog::eventFilter(watched, event);
}

CalculatorScreen* openCalculatorScreen(app::Session& session, base::Prompter& prompter, int number,
                                       bool rearAxle, QWidget* parent, std::optional<bool> windMonitored) {
    // One calculator at a time.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* open = qobject_cast<CalculatorScreen*>(w)) open->cancel();
    // Any open calculator is cancelled first. The new screen is deleted when it closes.
    auto* screen = new CalculatorScreen(session, prompter, number, rearAxle, parent, windMonitored);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->setWindowFlag(Qt::Window, true);
    platform::present(*screen);
    return screen;
}

} // namespace lw::calc::ui
