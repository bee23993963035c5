/*
 * Pure conversions from spec values and list indices to the numbers a run uses: timing offset,
 * drivetrain efficiency, race length with its marks and graph rate, trap start, rollout, head wind
 * and gear count. None of them keeps state, so each result depends only on its arguments.
 */
#include "sim/run_params.h"

namespace lw::sim {

// Indices 0..4 pick fixed offsets; any other index uses the typed offset.
double timingOffset(double responseIndex, double typedOffset) {
    if (responseIndex == 0) return 0;
    if (responseIndex == 1) return 0.03;
    if (responseIndex == 2) return 0.075;
    if (responseIndex == 3) return 0.1;
    if (responseIndex == 4) return 0.15;
    return typedOffset;
}

double efficiencyFor(double lossCell, LaunchDevice device, int gearCount, Layout layout, double spec33,
                     double spec34) {
    // A loss cell of 1 gives 1; a cell below 1 pushes eta above 1 and asks for the default.
    // Example: a three-speed converter car gets 0.97 - 0.06 = 0.91, then 0.88 after the general
    // 0.03, then 0.89 with rear drive and specs 33 and 34 at 0.
    double eta = (101.0 - lossCell) / 100.0;
    if (eta > 1) {
        const double x = device == LaunchDevice::Converter ? 0.04 : 0.0;
        if (gearCount == 1)
            eta = 0.98 - 0.5 * x;
        else if (gearCount == 2)
            eta = 0.98 - x;
        else if (gearCount >= 3 && gearCount <= 5)
            eta = 0.97 - 1.5 * x;
        else
            eta = 0.99;
        if (layout == Layout::FourWheel) eta -= 0.015;
    }
    // Four-wheel drive always loses 0.04, plus another 0.015 when the default is used.
    if (layout == Layout::FourWheel) eta -= 0.04;
    eta -= 0.03;
    if (layout == Layout::Rear) eta += 0.01 - 0.01 * spec33 - 0.003 * spec34;
    return eta;
}

MarkPlan markPlanFor(double raceIndex, double weightLb, double peakHp) {
    MarkPlan p;
    if (raceIndex == 1)
        p.raceLengthFt = 660;
    else if (raceIndex == 2)
        p.raceLengthFt = 5280;
    else if (raceIndex == 3)
        p.raceLengthFt = 7040;
    else if (raceIndex == 4)
        p.raceLengthFt = 26400;
    else if (raceIndex == 5)
        p.raceLengthFt = 300;
    else
        p.raceLengthFt = 1320;
    const double L = p.raceLengthFt;
    if (L > 26399) {
        p.slotsFt = {10560, 15840, 11880, 21120};
        p.sampleRate = 2;
    } else if (L >= 10001) {
        p.slotsFt = {1320, 5280, 2640, 10560};
        p.sampleRate = 2;
    } else if (L >= 5280) {
        p.slotsFt = {660, 2640, 1320, 5280};
        p.sampleRate = 4;
    } else if (L >= 2640) {
        p.slotsFt = {330, 1320, 660, 2640};
        p.sampleRate = 10;
    } else {
        p.slotsFt = {60, 660, 330, 1000};
        p.sampleRate = 20;
    }
    // Above 30 lb per HP the rate halves by integer division. Example: 3000 lb at 90 HP gives 33.3
    // lb per HP, so a quarter mile takes 10 samples a second instead of 20.
    if (peakHp > 0 && weightLb / peakHp > 30) p.sampleRate /= 2;
    // The mile-based lengths show their distances in miles, the same rule that heads the column "Miles",
    // so a heading never stands over values in feet.
    p.feetInMiles = raceIndex == 2 || raceIndex == 3 || raceIndex == 4;
    // A progress mark every tenth of the race.
    p.progressStepFt = L / 10;
    p.trapEntryFt = trapEntryFor(L);
    return p;
}

double trapEntryFor(double raceLengthFt) {
    return raceLengthFt == 1320 ? 1254 : (raceLengthFt == 660 ? 594 : 0);
}

double rolloutFor(double listIndex, double typedInches) {
    // Indices 0, 1 and 2 give 6, 10 and 14 inches, that is 0.5, 0.833 and 1.167 ft.
    if (listIndex >= 0 && listIndex <= 2) return (6 + 4 * listIndex) / 12.0;
    if (listIndex > 3) return typedInches / 12.0;
    return 0; // 3 "none"; a negative index reads as none too
}

double headWindFor(double windMph, double directionIndex) {
    // MPH to ft/s. Index 1 is a full head wind, 2 a full tail wind (negative), 3 and 4 partial
    // head winds, and 5 a quarter tail wind; any other index gives no wind.
    const double w = windMph * 1.467;
    if (directionIndex == 1) return w;
    if (directionIndex == 2) return -w;
    if (directionIndex == 3) return 0.5 * w;
    if (directionIndex == 4) return 0.75 * w;
    if (directionIndex == 5) return -0.25 * w;
    return 0;
}

// The first zero ratio among gears 1..6 ends the count: ratios 3.0, 2.0, 1.5, 1.0, 0 give 4. Six
// nonzero ratios fall through and give 0.
int gearCountOf(const std::array<double, 7>& ratios) {
    for (int g = 1; g <= 6; ++g)
        if (ratios[static_cast<size_t>(g)] == 0) return g - 1;
    return 0;
}

} // namespace lw::sim
