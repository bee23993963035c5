/*
 * Ranks auto-optimise runs. sortKey turns a run into one float key under the chosen criterion, and
 * ranksBelow compares a kept row with the current run. RankedTable::offer inserts the run at the
 * first place in the eleven-row table where it wins.
 */
#include "predict/optimise_rank.h"

#include <cmath>

#include "base/text_number.h"

namespace lw::predict {

namespace {

// The key for an exact hit, kept off 0 because a key of 0 marks an empty row.
constexpr float kExactHit = 1e-5f;
// The key for a run that cannot rank normally: a non-finite key, or a run on the wrong side of a
// one-sided target.
constexpr float kWrongSide = 100000.0f;

bool oneSided(int criterion) {
    return criterion == kEtJustAbove || criterion == kTimerJustAbove || criterion == kTimerJustBelow;
}

} // namespace

float sortKey(int criterion, double target, double et, double mph, double sixtyFt, double timer) {
    double key = 0;
    switch (criterion) {
    case kLowestEt:
        key = et;
        break;
    case kHighestMph:
        key = mph;
        break;
    case kLowestSixtyFt:
        key = sixtyFt;
        break;
    case kEtClosest:
        key = std::fabs(et - target);
        break;
    case kEtJustAbove:
        key = et - target;
        break;
    case kMphClosest:
        key = std::fabs(mph - target);
        break;
    case kSixtyFtClosest:
        key = std::fabs(sixtyFt - target);
        break;
    case kLowestTimer:
    case kHighestTimer:
        key = timer;
        break;
    case kTimerClosest:
        key = std::fabs(timer - target);
        break;
    case kTimerJustAbove:
        key = timer - target;
        break;
    case kTimerJustBelow:
        key = target - timer;
        break;
    default:
        key = et;
        break;
    }
    // Narrowed to float, as the history keeps keys. For example, ET just above a target of 10.00
    // with an ET of 9.98 gives -0.02, which becomes 100000; an ET of 10.03 gives 0.03.
    float k = static_cast<float>(key);
    if (!std::isfinite(k)) k = kWrongSide;
    if (k == 0) k = kExactHit;
    if (oneSided(criterion) && k < 0) k = kWrongSide;
    return k;
}

bool ranksBelow(int criterion, const RankedRow& kept, const RankedRow& current) {
    switch (criterion) {
    case kLowestEt:
        // The lowest-value criteria win on a smaller key, and an empty kept row (no ET text) loses
        // to any run.
        return kept.et.empty() || kept.key > current.key;
    case kHighestMph:
        // Highest MPH compares the mph fields, not the keys; a kept mph of 0 counts as empty.
        return kept.mph == 0 || current.mph > kept.mph;
    case kLowestSixtyFt:
        return kept.sixtyFt.empty() || kept.key > current.key;
    case kLowestTimer:
        return kept.timer.empty() || kept.key > current.key;
    case kHighestTimer:
        return kept.timer.empty() || current.key > kept.key;
    case kEtJustAbove:
    case kTimerJustAbove:
    case kTimerJustBelow:
        // Comparisons are strict, so an equal key leaves the kept row ahead. Under one-sided
        // criteria a wrong-side run (key 100000) can only take an empty row.
        return kept.key == 0 || (kept.key > current.key && current.key < 10000);
    default:
        return kept.key == 0 || kept.key > current.key;
    }
}

int RankedTable::offer(int criterion, const RankedRow& current) {
    for (int k = 0; k < kRankedRows; ++k) {
        if (!ranksBelow(criterion, m_rows[static_cast<size_t>(k)], current)) continue;
        // Shifts rows k to 9 down one place; the row in the last slot falls off.
        for (int i = kRankedRows - 1; i > k; --i)
            m_rows[static_cast<size_t>(i)] = std::move(m_rows[static_cast<size_t>(i - 1)]);
        m_rows[static_cast<size_t>(k)] = current;
        return k;
    }
    return -1;
}

} // namespace lw::predict
