// A dial-in or throttle-stop set whose two previous runs and coming run share one weather, so the
// simulation's change is none and a prediction follows from the typed runs alone.
#pragma once

#include "predict/prediction_menu.h"
#include "spec/spec_table.h"

namespace lw::test {

// Fills kind's menu of t with that set; the one-run margin (cell 31) is left to the caller.
inline void fillSameWeatherSet(spec::SpecTable& t, predict::PredictionKind kind) {
    const int m = predict::menuOf(kind);
    t.set(m, 18, "0");
    const char* run1[] = {"29.92", "70", "50", "0", "", "0", "40", "2.45", "14.40"};
    const char* run2[] = {"29.92", "70", "50", "0", "", "0", "60", "2.45", "14.00"};
    for (int i = 0; i < 9; ++i) {
        t.set(m, i, run1[i]);
        t.set(m, 20 + i, run2[i]);
        if (i <= 5) t.set(m, 9 + i, run1[i]);
    }
    if (kind == predict::PredictionKind::DialIn) t.set(m, 6, "");
    t.set(m, 15, "0");
    t.set(m, 19, "14.20");
    t.set(m, 29, "3.5");
    t.set(m, 30, ".01");
}

} // namespace lw::test
