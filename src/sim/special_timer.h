// The special timer: the text the timer calculator writes ("60 Feet to 330 Feet", "4000 RPM in 2nd Gear to
// At Completion of 2-3 Shift") read into two events the run watches for.
#pragma once

#include <string>
#include <string_view>

namespace lw::sim {

enum class TimerEventKind { Time, Speed, Distance, EngineRpm, ShiftStart, ShiftCompletion };

struct TimerEvent {
    TimerEventKind kind = TimerEventKind::Time;
    double value = 0; // seconds, MPH, feet or RPM; unused for the shift kinds
    int number = 0;   // gear for EngineRpm; shift number (start) or new gear (completion)
};

// The four trimmed parts of the text, as the timer calculator shows them.
struct SpecialTimerParts {
    std::string startValue, startUnit, endValue, endUnit;
};

struct SpecialTimerDef {
    bool defined = false;
    TimerEvent start, end;
    bool additional = false; // the end value counts from the value the start event had
};

SpecialTimerParts splitSpecialTimer(std::string_view text);
TimerEvent timerEventFromUnit(std::string_view unit, double value);
// "NONE" (any case) or an empty text gives an undefined timer.
SpecialTimerDef parseSpecialTimer(std::string_view text);

} // namespace lw::sim
