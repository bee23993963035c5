// The calculator buttons of the spec screens open the spec calculator screen, which belongs to a room
// above this one; the shell that opens a spec screen fills in its opener.
#pragma once

#include <functional>

class QWidget;

namespace lw::spec::ui {

// Opens calculator `number` over `opener` (rearAxle: the rear lift coefficient). `stored` runs when Use Calc
// Value wrote into the specs, so the opener shows the new values.
using CalculatorOpener =
    std::function<void(QWidget& opener, int number, bool rearAxle, std::function<void()> stored)>;

} // namespace lw::spec::ui
