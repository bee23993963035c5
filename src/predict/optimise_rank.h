// The auto-optimise ranking: the eleven best runs of a series by one of twelve criteria, plus the current
// run. A run takes the place of the first kept row it beats; equal keys keep the earlier run ahead.
#pragma once

#include <array>
#include <string>

namespace lw::predict {

inline constexpr int kCriteria = 12;
enum Criterion : int {
    kLowestEt = 0,
    kHighestMph,
    kLowestSixtyFt,
    kEtClosest,
    kEtJustAbove,
    kMphClosest,
    kSixtyFtClosest,
    kLowestTimer,
    kHighestTimer,
    kTimerClosest,
    kTimerJustAbove,
    kTimerJustBelow,
};

inline constexpr int kVariableSlots = 10;

// One ranked run (or the current run). Single-precision fields are as the history keeps them.
struct RankedRow {
    std::string title; // vehicle file name in lower case, ": ", date and time
    std::string et;    // the ET text
    float mph = 0;
    float raceLengthFt = 0;
    float key = 0; // the criterion's sort key; 0 marks an empty row
    float dryDensityAltitudeFt = 0;
    std::string sixtyFt; // time texts in the ET format
    std::string timer;
    std::string timerDefinition;
    std::string runNumber;
    std::array<std::string, kVariableSlots> values; // the chained specs' value texts
    bool empty() const { return et.empty() && key == 0; }
    bool operator==(const RankedRow&) const = default;
};

inline constexpr int kRankedRows = 11; // the best eleven; the results show the first ten

// The sort key of a run: ET, MPH, 60 ft, timer or their distance from the target. A key of exactly 0
// becomes 1e-5 (an exact hit is not an empty row); a run on the wrong side of a "just above / below"
// target gets 100000.
float sortKey(int criterion, double target, double et, double mph, double sixtyFt, double timer);

// True when the kept row ranks below the current run.
bool ranksBelow(int criterion, const RankedRow& kept, const RankedRow& current);

class RankedTable {
public:
    // Puts the current run in its place, moving the rows below it down; returns its rank (0-based), or -1
    // when it beats none of the eleven and is not kept.
    int offer(int criterion, const RankedRow& current);
    const std::array<RankedRow, kRankedRows>& rows() const { return m_rows; }
    void clear() { m_rows = {}; }
    bool operator==(const RankedTable&) const = default;

private:
    std::array<RankedRow, kRankedRows> m_rows{};
};

} // namespace lw::predict
