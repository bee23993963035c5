/*
 * Maps spec numbers to a screen's entry boxes, lists and name labels and watches them all through
 * one event filter. A control taking the focus shows its spec's tag in the help label, and a box
 * also records the text it held on entry so a later check can compare with it or restore it. A box
 * losing the focus to another control calls the leave callback unless the screen is closing.
 * Clicking a name label moves the focus to its control. Filling writes with signals blocked so the
 * unsaved-changes flag stays as it was, and store reads lists as index numbers, then boxes as
 * text. setHelp must come before any control takes the focus, since showTag uses the label and the
 * tag function directly.
 */
#include "platform/field_binder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

#include "base/text_number.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"

namespace lw::platform {

namespace {

// Null for a spec never added, so edit, list and nameLabel can be used to probe.
template <class W> W* find(const std::map<int, W*>& m, int s) {
    const auto it = m.find(s);
    return it == m.end() ? nullptr : it->second;
}

// A linear scan by widget; -1 when the object is not in the map.
template <class W> int specOf(const std::map<int, W*>& m, const QObject* watched) {
    for (const auto& [s, w] : m)
        if (w == watched) return s;
    return -1;
}

} // namespace

FieldBinder::FieldBinder(bool& changed, QObject* parent) : QObject(parent), m_changed(changed) {}

QLabel* FieldBinder::makeHelpLabel(QWidget* parent, int minimumHeight) {
    auto* help = new QLabel(parent);
    help->setObjectName("instantHelp");
    help->setWordWrap(true);
    help->setTextFormat(Qt::PlainText);
    help->setMinimumHeight(minimumHeight);
    help->setFrameShape(QFrame::StyledPanel);
    help->setStyleSheet("QLabel#instantHelp { color: #0000c0; background: #f4f7ff; padding: 5px; }");
    return help;
}

void FieldBinder::setHelp(QLabel* help, std::function<std::string(int)> tagOf) {
    m_help = help;
    m_tagOf = std::move(tagOf);
}

QLabel* FieldBinder::addName(int s, QWidget* parent) {
    auto* name = new QLabel(parent);
    name->setObjectName(QString("name%1").arg(s));
    name->installEventFilter(this);
    m_names[s] = name;
    return name;
}

QLineEdit* FieldBinder::addEdit(int s, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString("edit%1").arg(s));
    // textEdited fires on typing and not on setText, so filling a box never marks a change.
    connect(e, &QLineEdit::textEdited, this, [this] { m_changed = true; });
    m_edits[s] = e;
    e->installEventFilter(this);
    return e;
}

QComboBox* FieldBinder::addList(int s, QWidget* parent, std::function<void(int, int)> chosen) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString("list%1").arg(s));
    // activated fires on the user's choice and not on setCurrentIndex, so fillList's selection
    // does not reach chosen.
    connect(c, &QComboBox::activated, this, [chosen = std::move(chosen), s](int index) { chosen(s, index); });
    m_lists[s] = c;
    c->installEventFilter(this);
    return c;
}

void FieldBinder::watchButton(QAbstractButton* button, int describes) {
    // A negative describes leaves the button unmapped, so its focus clears the help instead of
    // showing a tag.
    if (describes >= 0) m_buttonSpecs[button] = describes;
    button->installEventFilter(this);
}

QLineEdit* FieldBinder::edit(int s) const {
    return find(m_edits, s);
}
QComboBox* FieldBinder::list(int s) const {
    return find(m_lists, s);
}
QLabel* FieldBinder::nameLabel(int s) const {
    return find(m_names, s);
}
// A spec with both a box and a list yields the box.
QWidget* FieldBinder::control(int s) const {
    if (QLineEdit* e = edit(s)) return e;
    return list(s);
}

void FieldBinder::showTag(int s) {
    m_help->setText(platform::promptText(m_tagOf(s)));
}

QString FieldBinder::helpText() const {
    return m_help->text();
}

std::string FieldBinder::entryText(int s, const std::string& fallback) const {
    const auto it = m_entryText.find(s);
    return it == m_entryText.end() ? fallback : it->second;
}

void FieldBinder::showChecked(int s, const std::string& text, bool refocus) {
    QLineEdit* e = edit(s);
    if (!e) return;
    {
        const QSignalBlocker block(e);
        e->setText(q(text));
    }
    m_entryText[s] = text;
    // The zero timer runs after the current event, so the focus change under way finishes first
    // and the box then takes the focus back.
    if (refocus)
        QTimer::singleShot(0, e, [e] {
            e->setFocus();
            e->selectAll();
        });
}

void FieldBinder::fillEdits(const std::function<std::string(int)>& cell) {
    for (auto& [s, e] : m_edits) {
        const QSignalBlocker block(e);
        e->setText(q(cell(s)));
    }
}

void FieldBinder::fillList(int s, const std::vector<std::string>& items, int selected, int widthCap) {
    QComboBox* c = list(s);
    if (!c) return;
    const QSignalBlocker block(c);
    c->clear();
    int widest = 0;
    for (const auto& item : items) {
        c->addItem(q(item));
        if (widthCap > 0) widest = std::max(widest, c->fontMetrics().horizontalAdvance(q(item)));
    }
    // Wide enough for the longest item, so no choice is shown cut off.
    if (widthCap > 0) c->setMinimumWidth(std::min(widest + 44, widthCap));
    c->setCurrentIndex(selected);
}

void FieldBinder::store(const std::function<void(int, const std::string&)>& set,
                        const std::function<bool(int)>& stores) const {
    for (const auto& [s, c] : m_lists)
        if (!stores || stores(s)) set(s, base::plain(static_cast<double>(c->currentIndex())));
    for (const auto& [s, e] : m_edits)
        if (!stores || stores(s)) set(s, e->text().toStdString());
}

void FieldBinder::keepingChangedFlag(const std::function<void()>& body) {
    const bool remembered = m_changed;
    body();
    m_changed = remembered;
}

bool FieldBinder::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (int s = specOf(m_edits, watched); s >= 0) {
            QLineEdit* box = edit(s);
            // Taken before any typing, so entryText later gives the value the box held on entry.
            m_entryText[s] = box->text().toStdString();
            showTag(s);
            // Deferred so the selection is made after the focus event is handled.
            if (m_selectAll) QTimer::singleShot(0, box, [box] { box->selectAll(); });
        } else if (int l = specOf(m_lists, watched); l >= 0) {
            showTag(l);
        } else if (const auto described = m_buttonSpecs.find(watched); described != m_buttonSpecs.end()) {
            showTag(described->second);
        } else if (qobject_cast<QAbstractButton*>(watched)) {
            m_help->clear();
        }
    } else if (e->type() == QEvent::FocusOut) {
        // FocusOut events are QFocusEvent, so the cast holds.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Only a move to another control leaves the box; a message box or another window does not.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_closing)
            if (int s = specOf(m_edits, watched); s >= 0 && m_leave) m_leave(s);
    } else if (e->type() == QEvent::MouseButtonPress) {
        if (int s = specOf(m_names, watched); s >= 0) {
            if (QWidget* w = control(s); w && w->isEnabled()) w->setFocus(Qt::MouseFocusReason);
            showTag(s);
            // Returning true consumes the press, so the label does not process it further.
            return true;
        }
    }
    return QObject::eventFilter(watched, e);
}

} // namespace lw::platform
