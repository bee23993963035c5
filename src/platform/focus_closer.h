// Closes a screen when it loses the activation to another window, but not when the window taking it
// is the screen's own child window, a dialog it opened, or a message box.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

namespace lw::platform {

class FocusLossCloser : public QObject {
    Q_OBJECT
public:
    // onLost runs (once per loss) when the screen has lost the activation to a foreign window.
    FocusLossCloser(QWidget* screen, std::function<void()> onLost);

    // True when w is the screen, one of its descendants or a modal window (message box or dialog).
    static bool belongsTo(const QWidget* w, const QWidget* screen);

    // What the screen's own windows mean for its leaving. A child window of its own (help, a calculator,
    // the printer set-up, a file list) that takes the activation is no reason to leave; a screen kept open
    // by a calling screen through an exchange of windows neither leaves nor stores its fields.
    enum class Hold { None, Child, Kept };
    Hold hold() const { return m_hold; }
    bool free() const { return m_hold == Hold::None; }
    bool childOpen() const { return m_hold == Hold::Child; }
    bool kept() const { return m_hold == Hold::Kept; }
    // A child the screen does not wait for: it counts until the screen is active again.
    void childOpened() { m_hold = Hold::Child; }
    // The screen is active again: a child it opened is done (a keep holds on). True when one was open.
    bool backFromChild() {
        const bool wasChild = m_hold == Hold::Child;
        if (m_hold != Hold::Kept) m_hold = Hold::None;
        return wasChild;
    }
    // Runs f with a child window up that the screen waits for (a dialog, a question), then lets go.
    template <class F> auto whileChild(F&& f) { return holding(Hold::Child, std::forward<F>(f)); }
    // Runs f while a calling screen's exchange of windows keeps the screen, then lets go.
    template <class F> auto keeping(F&& f) { return holding(Hold::Kept, std::forward<F>(f)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class F> auto holding(Hold h, F&& f) {
        struct LetGo {
            FocusLossCloser* closer;
            ~LetGo() { closer->m_hold = Hold::None; }
        } letGo{this};
        m_hold = h;
        return f();
    }
    void check();
    QPointer<QWidget> m_screen;
    std::function<void()> m_onLost;
    bool m_pending = false;
    Hold m_hold = Hold::None;
};

} // namespace lw::platform
