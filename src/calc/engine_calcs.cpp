// Engine calculators: the power curve from a trap speed or the displacement (6), the inertia of the
// rotating parts (11), the displacement (13), the hood scoop's efficiency (17) and the carburettor's flow
// with the throttle stop it takes (18 to 20).
#include <array>
#include <string>
#include <utility>

#include "base/text_number.h"
#include "calc/calc_entry.h"
#include "sim/power_curve.h"
#include "spec/catalogue.h"
#include "spec/launch_device.h"

namespace lw::calc {

namespace {

using namespace detail;
using base::fmt;

// Pre-fills displacement into box 4, weight into box 2 and, only when the current specs build a
// curve, the rpm of peak power into box 6. The torque results are greyed for engine method 0, or
// methods 3 and 4 with example method 0.
void powerStartUp(CalcForm& f, const CalcEnvironment& env) {
    const spec::SpecTable& t = env.specs;
    f.in(4).text = trimmedCell(t, spec::kEngineDisplacement);
    f.in(2).text = trimmedCell(t, spec::kVehicleWeight);
    const sim::PowerCurveBuild b = sim::buildPowerCurve(t, env.curveTable, 1.0);
    if (b.ok) f.in(6).text = base::plain(b.curve.rpmAtPeakHp);
    const int m = base::wholeNumber(t.value(spec::kEngineMethod)).value_or(-1);
    const int example = base::wholeNumber(t.value(spec::kEngineExampleMethod)).value_or(-1);
    f.torqueResultsGreyed = m == 0 || ((m == 3 || m == 4) && example == 0);
}

// With no method chosen all inputs turn off and the three results empty. Method 2 estimates power
// from displacement, rpm and the leading number of list 5; methods 0 and 1 use the quarter- or
// eighth-mile trap speed and weight, and the window caption tells whether a converter is assumed.
void power(CalcForm& f, const CalcEnvironment& env, base::Prompter&) {
    const int method = f.in(1).selected;
    if (method < 0) {
        enable(f, {2, 3, 4, 5, 6}, false);
        for (int r = 1; r <= 3; ++r)
            setResult(f, r, "");
        return;
    }
    const double c = f.in(4).value(), rpm = f.in(6).value();
    double h = 0;
    bool valid = false;
    if (method == 2) {
        enable(f, {2, 3}, false);
        enable(f, {4, 5, 6}, true);
        const double e = leadingNumber(f.in(5));
        h = hpFromDisplacement(c, rpm, e);
        valid = c > 0 && rpm > 0 && e > 0;
    } else {
        enable(f, {2, 3, 4, 6}, true);
        f.in(5).enabled = false;
        f.in(3).caption = method == 0 ? "Quarter Mile MPH" : "Eighth Mile MPH";
        const bool converter = spec::converterForShiftPick(env.specs);
        h = hpFromTrapSpeed(f.in(3).value(), method == 1, f.in(2).value(), converter);
        f.caption = converter ? "Calc Power Curve (assume tq converter)" : "Calc Power Curve";
        valid = f.in(2).value() > 0 && f.in(3).value() > 0 && c > 0 && rpm > 0;
    }
    // A curve is built from displacement, power and rpm only to read the peak torque and its rpm;
    // an invalid input or a failed build empties all three results.
    const sim::PowerCurveBuild b = sim::buildFromPeaks(0, sim::PeakFigures{c, 0, 0, h, rpm}, 1.0);
    if (!valid || !b.ok) {
        for (int r = 1; r <= 3; ++r)
            setResult(f, r, "");
        return;
    }
    setResult(f, 1, fmt(h, "####0.0"));
    setResult(f, 2, fmt(b.curve.peakTorque, "####0.0"));
    // Rounds the torque-peak rpm to the nearest hundred: 5360 gives Int(54.1) times 100, so 5400.
    setResult(f, 3, fmt(base::Int(b.curve.rpmAtPeakTorque / 100 + 0.5) * 100, "####0"));
}

// With a converter the flywheel and clutch parts are a converter's.
void inertiaStartUp(CalcForm& f, const CalcEnvironment& env) {
    // An '@' anywhere but the first character of the description is replaced by the displacement
    // cell.
    const size_t at = f.description.find('@');
    if (at != std::string::npos && at > 0)
        f.description.replace(at, 1, trimmedCell(env.specs, spec::kEngineDisplacement));
    if (spec::converterForShiftPick(env.specs)) {
        if (f.groupCaptions.size() > 1) f.groupCaptions[1] = "Converter Specs";
        f.in(7).caption = "Converter Diameter, inches";
        f.in(8).caption = "Conv. Wt. with Fluid, lbs";
        f.in(9).visible = f.in(10).visible = false;
    }
}

// Inputs 3 to 10 form four pairs of size and weight; a hidden pair stays at zero and adds nothing.
// The parts factor is the number in the last five characters of list 1's item text.
void inertia(CalcForm& f, const CalcEnvironment& env, base::Prompter&) {
    std::array<std::pair<double, double>, 4> pairs{};
    for (int i = 0; i < 4; ++i)
        if (f.in(3 + 2 * i).visible)
            pairs[static_cast<size_t>(i)] = {f.in(3 + 2 * i).value(), f.in(4 + 2 * i).value()};
    const double parts = base::val(base::right(f.in(1).selectedText(), 5));
    setResult(f, 1,
              fmt(engineInertia(pairs, env.specs.value(spec::kEngineDisplacement), f.in(2).selected, parts),
                  "####.00"));
}

// With no method chosen nothing changes. Method 0 uses bore, stroke and cylinders, 1 cubic
// centimetres, 2 litres; the results show cubic inches, cubic centimetres (16.39 per cubic inch)
// and litres.
void displacement(CalcForm& f, const CalcEnvironment&, base::Prompter&) {
    const int method = f.in(1).selected;
    if (method < 0) return;
    enable(f, {2, 3, 4, 5, 6}, false);
    if (method == 0) enable(f, {2, 3, 4}, true);
    if (method == 1) enable(f, {5}, true);
    if (method == 2) enable(f, {6}, true);
    const auto c = displacementCi(method, f.in(2).value(), f.in(3).value(), f.in(4).value(), f.in(5).value(),
                                  f.in(6).value());
    setResult(f, 1, c, "####.0");
    setResult(f, 2, c ? std::optional<double>(*c * 16.39) : std::nullopt, "####.0");
    setResult(f, 3, c ? std::optional<double>(*c * 0.01639) : std::nullopt, "####.00");
}

// Result 2 shows the conditions air density the efficiency was computed with.
void hoodScoop(CalcForm& f, const CalcEnvironment& env, base::Prompter&) {
    setResult(f, 1, hoodScoopEfficiency(f.in(1).value(), f.in(2).value(), env.airDensity), "##0");
    setResult(f, 2, fmt(env.airDensity, ".0000"));
}

// List indices plus one act as the counts of the two bore sizes. A zero flow leaves the results as
// they were; calculator 20 shows only the flow, while 18 and 19 show the percentage closed first
// and the flow second.
void carb(CalcForm& f, const CalcEnvironment&, base::Prompter&) {
    const int a = f.in(1).selected + 1, b = f.in(3).selected + 1;
    const double cfm = carbCfm(a, f.in(2).value(), b, f.in(4).value());
    if (cfm == 0) return;
    if (f.number == 20) {
        setResult(f, 1, fmt(cfm, "####0"));
        return;
    }
    setResult(f, 1,
              throttleStopClosedPct(a, f.in(2).value(), f.in(5).value(), b, f.in(4).value(), f.in(6).value()),
              "####0.0");
    setResult(f, 2, fmt(cfm, "####0"));
}

constexpr CalcEntry kEntries[] = {
    {6, powerStartUp, power}, {11, inertiaStartUp, inertia}, {13, nullptr, displacement},
    {17, nullptr, hoodScoop}, {18, nullptr, carb},           {19, nullptr, carb},
    {20, nullptr, carb},
};

} // namespace

std::span<const CalcEntry> engineCalculators() {
    return kEntries;
}

} // namespace lw::calc
