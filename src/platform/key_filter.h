// The keyboard rules of every input screen: Enter acts as Tab and is swallowed; in entry boxes Up and
// Down act as Shift+Tab and Tab; in lists Up and Down move the focus and leave the choice unchanged.
#pragma once

#include <QObject>
#include <QWidget>

namespace lw::platform {

class KeyboardFilter : public QObject {
    Q_OBJECT
public:
    explicit KeyboardFilter(QObject* parent = nullptr) : QObject(parent) {}

    // Installs one filter on the screen and on all its entry boxes and lists (call after building it;
    // again after adding controls, which is harmless for those already covered).
    static KeyboardFilter* install(QWidget* screen);
    void cover(QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void moveFocus(QWidget* from, bool forward);
};

} // namespace lw::platform
