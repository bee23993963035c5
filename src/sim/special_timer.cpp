/*
 * Reads the special timer text into a start event and an end event. splitSpecialTimer cuts the
 * trimmed text at its first " to " and then each half at its first blank into a value and a unit.
 * timerEventFromUnit picks the event kind from words in the unit. parseSpecialTimer ties these
 * together, turning the values into numbers and flagging an end unit that holds "Additional".
 */
#include "sim/special_timer.h"

#include <tuple>

#include "base/text_number.h"

namespace lw::sim {

namespace {

// The digit `back` characters before `word`; 0 when the word is missing or too near the start (only a
// malformed list text can get there).
int digitBefore(std::string_view unit, std::string_view word, size_t back) {
    // Only the word's first occurrence counts. In "2nd Gear" the '2' sits 4 characters before
    // "Gear"; in "1-2 Shift" the '1' sits 4 before "Shift" and the '2' sits 2 before it.
    const size_t at = unit.find(word);
    if (at == std::string_view::npos || at < back) return 0;
    const char c = unit[at - back];
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

bool contains(std::string_view s, std::string_view word) {
    return s.find(word) != std::string_view::npos;
}

std::pair<std::string, std::string> splitAtFirstBlank(std::string_view part) {
    const std::string trimmed = base::trim(part);
    const std::string_view s = trimmed;
    const size_t blank = s.find(' ');
    // Without a blank the whole part is the value and the unit is empty, which later reads as a
    // Time event.
    if (blank == std::string_view::npos) return {base::trim(s), std::string()};
    return {base::trim(s.substr(0, blank)), base::trim(s.substr(blank + 1))};
}

} // namespace

SpecialTimerParts splitSpecialTimer(std::string_view text) {
    SpecialTimerParts parts;
    const std::string whole = base::trim(text);
    std::string_view s = whole;
    std::string_view startPart = s, endPart;
    // Only the first " to " splits; without one, the whole text is the start and both end parts
    // stay empty.
    const size_t to = s.find(" to ");
    if (to != std::string_view::npos) {
        startPart = s.substr(0, to);
        endPart = s.substr(to + 4);
    }
    std::tie(parts.startValue, parts.startUnit) = splitAtFirstBlank(startPart);
    std::tie(parts.endValue, parts.endUnit) = splitAtFirstBlank(endPart);
    return parts;
}

TimerEvent timerEventFromUnit(std::string_view unit, double value) {
    TimerEvent e;
    e.value = value;
    // The tests run in this order, so a unit naming both "Feet" and "MPH" is a distance.
    if (contains(unit, "Feet")) {
        e.kind = TimerEventKind::Distance;
    } else if (contains(unit, "MPH")) {
        e.kind = TimerEventKind::Speed;
    } else if (contains(unit, "RPM")) {
        e.kind = TimerEventKind::EngineRpm;
        e.number = digitBefore(unit, "Gear", 4);
    } else if (contains(unit, "Start of")) {
        e.kind = TimerEventKind::ShiftStart;
        e.number = digitBefore(unit, "Shift", 4);
        // Shift events carry no value; the parsed number is dropped.
        e.value = 0;
    } else if (contains(unit, "Completion of")) {
        e.kind = TimerEventKind::ShiftCompletion;
        e.number = digitBefore(unit, "Shift", 2);
        e.value = 0;
    } else {
        e.kind = TimerEventKind::Time;
    }
    return e;
}

SpecialTimerDef parseSpecialTimer(std::string_view text) {
    SpecialTimerDef def;
    const std::string trimmed = base::trim(text);
    if (trimmed.empty() || base::toUpper(trimmed) == "NONE") return def;
    const SpecialTimerParts p = splitSpecialTimer(trimmed);
    def.defined = true;
    def.start = timerEventFromUnit(p.startUnit, base::val(p.startValue));
    def.end = timerEventFromUnit(p.endUnit, base::val(p.endValue));
    def.additional = contains(p.endUnit, "Additional");
    return def;
}

} // namespace lw::sim
