// Ties the entry boxes, lists and name labels of a screen to their spec numbers: lookups, instant
// help, the check of a box being left, and filling and storing them, so every screen behaves alike.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace lw::platform {

class FieldBinder : public QObject {
    Q_OBJECT
public:
    // changed is the unsaved-changes flag that typing into a box sets.
    explicit FieldBinder(bool& changed, QObject* parent = nullptr);

    // The blue instant-help box every spec screen shows at its foot.
    static QLabel* makeHelpLabel(QWidget* parent, int minimumHeight);
    // help shows the tags; tagOf gives the tag text of a spec.
    void setHelp(QLabel* help, std::function<std::string(int)> tagOf);
    // Runs when the focus moves from an entry box to another control of the screen.
    void onLeave(std::function<void(int)> leave) { m_leave = std::move(leave); }
    void setSelectAllOnEntry(bool on) { m_selectAll = on; }

    QLabel* addName(int spec, QWidget* parent);
    QLineEdit* addEdit(int spec, QWidget* parent);
    QComboBox* addList(int spec, QWidget* parent, std::function<void(int spec, int index)> chosen);
    // Taking the focus clears the help, as no spec is being described; or, for a button that produces a
    // spec's figure (describes), shows that spec's tag.
    void watchButton(QAbstractButton* button, int describes = -1);

    QLineEdit* edit(int spec) const;
    QComboBox* list(int spec) const;
    QLabel* nameLabel(int spec) const;
    QWidget* control(int spec) const;
    const std::map<int, QLineEdit*>& edits() const { return m_edits; }
    const std::map<int, QComboBox*>& lists() const { return m_lists; }
    const std::map<int, QLabel*>& names() const { return m_names; }

    void showTag(int spec);
    QLabel* helpLabel() const { return m_help; }
    QString helpText() const;

    // The text a box held when it was entered, or fallback when it has not been entered.
    std::string entryText(int spec, const std::string& fallback) const;
    void setEntryText(int spec, const std::string& text) { m_entryText[spec] = text; }
    // After a box's check: shows the text it settled on (without counting as typing), remembers it as the
    // entry text, and puts the focus back in the box (all selected) when the check refused the value.
    void showChecked(int spec, const std::string& text, bool refocus);

    // While filling, list choices and box checks are not the user's and are ignored.
    class FillScope {
    public:
        explicit FillScope(FieldBinder& b) : m_b(b) { m_b.m_filling = true; }
        ~FillScope() { m_b.m_filling = false; }
        FillScope(const FillScope&) = delete;
        FillScope& operator=(const FillScope&) = delete;

    private:
        FieldBinder& m_b;
    };
    FillScope fillScope() { return FillScope(*this); }
    bool filling() const { return m_filling; }
    // A box check is under way (its messages move the focus, which must not start another).
    bool checking() const { return m_checking; }
    void setChecking(bool on) { m_checking = on; }
    // Once closing, losing the focus no longer checks a box: the screen stores what it holds.
    bool closing() const { return m_closing; }
    void setClosing() { m_closing = true; }

    // Copies the cells (cell gives a spec's text) into the entry boxes without counting as typing.
    void fillEdits(const std::function<std::string(int)>& cell);
    // Refills a list; a positive widthCap widens it for its longest item up to that width.
    void fillList(int spec, const std::vector<std::string>& items, int selected, int widthCap);
    // Copies list choices, then box texts, into the cells through set (only those stores accepts, when
    // given).
    void store(const std::function<void(int, const std::string&)>& set,
               const std::function<bool(int)>& stores = {}) const;
    // Runs body and puts the unsaved-changes flag back: filling a screen is no change.
    void keepingChangedFlag(const std::function<void()>& body);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool& m_changed;
    std::map<int, QLineEdit*> m_edits;
    std::map<int, QComboBox*> m_lists;
    std::map<int, QLabel*> m_names;
    std::map<int, std::string> m_entryText;
    std::map<const QObject*, int> m_buttonSpecs; // the spec a watched button describes
    std::function<std::string(int)> m_tagOf;
    std::function<void(int)> m_leave;
    QLabel* m_help = nullptr;
    bool m_selectAll = true;
    bool m_filling = false;
    bool m_checking = false;
    bool m_closing = false;
};

} // namespace lw::platform
