// The graph set-up waits modally for Make Graph or Cancel: a test works it from a timer as it opens.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

#include "calc/ui/calculator_screen.h"

namespace lw::test {

// Works the graph set-up that opens next (it waits modally for Make Graph or Cancel, so act must click one).
inline void whenGraphSetupOpens(std::function<void(calc::ui::CalculatorScreen&)> act, int tries = 100) {
    QTimer::singleShot(0, [act, tries] {
        auto* c = qobject_cast<calc::ui::CalculatorScreen*>(QApplication::activeModalWidget());
        if (c && c->isVisible())
            act(*c);
        else if (tries > 0)
            whenGraphSetupOpens(act, tries - 1);
    });
}

} // namespace lw::test
