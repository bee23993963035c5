/*
 * Computes figures the spec menus show by borrowing the run's models. The power curve is built
 * with the Conditions menu's weather correction, then the converter's stall is found against it.
 * The back-calculation turns a typed stall into a capacity and then reports the stall that
 * capacity really gives. Suggested shift RPMs come from preparing a whole run on a copy of the
 * specs set to the program's own shift choice. noShiftRpmsReason explains an empty suggestion
 * list.
 */
#include "sim/menu_figures.h"

#include <cmath>

#include "base/text_number.h"
#include "sim/air.h"
#include "sim/converter.h"
#include "sim/power_curve.h"
#include "sim/run_prep.h"
#include "spec/catalogue.h"
#include "spec/menu_rules.h"

namespace lw::sim {

namespace {

std::optional<PowerCurve> correctedCurve(const StallContext& c) {
    // The weather's correction factor scales the curve's torque, so the stall matches what the run
    // would see.
    const auto weather = evaluateWeather(weatherFromConditionsMenu(c.specs),
                                         ratingStandardFromEngineMenu(c.specs), c.relDensityPreference);
    auto build = buildPowerCurve(c.specs, c.curveTable, weather.correctionFactor);
    // A failed build yields nothing, and callers then show an empty figure.
    if (!build.ok) return std::nullopt;
    return build.curve;
}

double quietStall(const PowerCurve& curve, double capacity) {
    // The scan covers the curve from its first point up to endRpm and takes its torque from
    // torqueAt.
    const CurveSpan span{curve.point(0).rpm, curve.endRpm};
    return stallRpm(
               capacity, span, [&curve](double rpm) { return curve.torqueAt(rpm); }, 1.0, true)
        .rpm;
}

} // namespace

std::string converterStallText(const StallContext& c) {
    const auto curve = correctedCurve(c);
    if (!curve) return {};
    return calculatedStallText(quietStall(*curve, c.specs.value(spec::kConverterCapacity)));
}

std::optional<StallBackCalculation> backCalculateStall(const StallContext& c, double wanted) {
    const auto curve = correctedCurve(c);
    if (!curve) return std::nullopt;
    const auto capacity = spec::capacityForStall(wanted, curve->torqueAt(wanted));
    // capacityForStall gives no capacity when it cannot find one, as when there is no torque at
    // that RPM.
    if (!capacity) return std::nullopt;
    StallBackCalculation r;
    r.capacity = *capacity;
    // The capacity is stored as rounded text, so the stall is recomputed from that text's value.
    // That way the shown stall is what the stored capacity gives.
    r.stall = quietStall(*curve, base::val(*capacity));
    r.stallText = calculatedStallText(r.stall);
    return r;
}

std::vector<std::pair<int, double>> computerShiftRpms(const spec::SpecTable& specs,
                                                      const spec::PowerCurveTable& curveTable) {
    // The copy keeps the caller's specs untouched. The choice "0" makes the preparation pick its
    // own shift RPMs.
    spec::SpecTable programPicks = specs;
    programPicks.set(spec::kShiftPointsChoice, "0");
    const PreparedRun prepared = prepareRun(programPicks, curveTable, RunContext{});
    std::vector<std::pair<int, double>> out;
    for (int k = 1; k <= 5; ++k) {
        // Shift k exists only when gear k+1 has a ratio.
        if (specs.value(spec::gearRatio(k + 1)) == 0) continue;
        const double rpm = prepared.params.shiftRpm[static_cast<size_t>(k)];
        // Non-finite, non-positive or very large RPMs are dropped rather than offered as
        // suggestions.
        if (std::isfinite(rpm) && rpm > 0 && rpm < 99000) out.emplace_back(k, rpm);
    }
    return out;
}

std::string noShiftRpmsReason(const spec::SpecTable& specs, const spec::PowerCurveTable& curveTable) {
    const char* lead = "The program can not suggest shift RPMs for these specs: ";
    // The reasons are checked in order: first no curve, then no second gear, otherwise a failed
    // preparation.
    if (!buildPowerCurve(specs, curveTable, 1.0).ok)
        return std::string(lead) + "the Engine specs describe no power curve yet.  Enter the displacement, "
                                   "peak HP and RPM at peak HP "
                                   "(or the full power curve) first.";
    bool shift = false;
    // Gear ratios 2 to 6 are checked; any non-zero one means there is a shift.
    for (int k = 1; k <= 5; ++k)
        shift = shift || specs.value(spec::gearRatio(k + 1)) != 0;
    if (!shift)
        return std::string(lead) + "the Transmission specs have only one gear ratio, so there is no shift.";
    return std::string(lead) + "the run could not be prepared.  Check the gear ratios, the final drive ratio "
                               "and the tire diameter, "
                               "then try again.";
}

} // namespace lw::sim
