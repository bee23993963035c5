// Closes a screen when it loses the activation to another window, but not when the window taking it
// is the screen's own child window, a dialog it opened, or a message box.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace lw::platform {

class FocusLossCloser : public QObject {
    Q_OBJECT
public:
    // onLost runs (once per loss) when the screen has lost the activation to a foreign window.
    FocusLossCloser(QWidget* screen, std::function<void()> onLost);

    // True when w is the screen, one of its descendants or a modal window (message box or dialog).
    static bool belongsTo(const QWidget* w, const QWidget* screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void check();
    QPointer<QWidget> m_screen;
    std::function<void()> m_onLost;
    bool m_pending = false;
};

} // namespace lw::platform
