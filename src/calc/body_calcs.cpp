// Body and aero calculators: the weight on the rear axle (2), the frontal area (3), the CG height (14), the
// drag (15) and lift (16) coefficients from a test, and a vehicle's weight from the delivered table (24).
#include <algorithm>
#include <string>

#include "base/text_number.h"
#include "calc/calc_entry.h"
#include "sim/power_curve.h"
#include "sim/tires.h"
#include "spec/catalogue.h"

namespace lw::calc {

namespace {

using namespace detail;
using base::fmt;

// With no axle chosen (-1) pct stays empty and the result is blank; item 1 counts as the axle flag
// set to true.
void rearWeight(CalcForm& f, const CalcEnvironment&, base::Prompter&) {
    const int axle = f.in(3).selected;
    std::optional<double> pct;
    if (axle >= 0) pct = rearWeightPercent(f.in(1).value(), f.in(2).value(), axle == 1);
    setResult(f, 1, pct, "###.0");
}

void rearWeightStartUp(CalcForm& f, const CalcEnvironment& env) {
    f.in(1).text = trimmedCell(env.specs, spec::kVehicleWeight);
}

// Track and height come from inputs 1 and 2, which are prefilled from the specs when the
// calculator opens.
void frontalArea(CalcForm& f, const CalcEnvironment&, base::Prompter&) {
    setResult(f, 1, frontalAreaSqFt(f.in(1).value(), f.in(2).value()), "###.00");
}

void frontalAreaStartUp(CalcForm& f, const CalcEnvironment& env) {
    f.in(1).text = trimmedCell(env.specs, spec::kDrivingTrack);
    f.in(2).text = trimmedCell(env.specs, spec::kVehicleHeight);
}

// Captions for inputs 3, 5 and 7 follow the axle choice on every change; input 4 is that choice,
// so CgInputs receives the front flag in its place.
void cgHeight(CalcForm& f, const CalcEnvironment&, base::Prompter&) {
    const bool front = f.in(4).selected == 1;
    f.in(3).caption = front ? "Total Front Weight, lbs" : "Total Rear Weight, lbs";
    f.in(5).caption = front ? "Front Tire Radius, in" : "Rear Tire Radius, in";
    f.in(7).caption = front ? "New Total Front Weight, lbs" : "New Total Rear Weight, lbs";
    CgInputs in{f.in(1).value(), f.in(2).value(), f.in(3).value(), front,
                f.in(5).value(), f.in(6).value(), f.in(7).value()};
    setResult(f, 1, cgHeightIn(in), "###0.0");
}

void cgHeightStartUp(CalcForm& f, const CalcEnvironment& env) {
    const spec::SpecTable& t = env.specs;
    f.in(1).text = trimmedCell(t, spec::kWheelbase);
    // Input 3 is the weight off the driving wheels in whole pounds: 3000 lb with 60% static weight
    // on the driving wheels gives 3000 * 0.4 = 1200.
    f.in(2).text = fmt(t.value(spec::kVehicleWeight), "#####0");
    f.in(3).text =
        fmt(t.value(spec::kVehicleWeight) * (1 - t.value(spec::kStaticWeightDriving) / 100), "#####0");
    // Input 5 is half the non-driving tire diameter with one forced decimal: 26 gives "13.0".
    f.in(5).text = fmt(t.value(spec::kNonDrivingTireDiameter) / 2, "#####.0");
    // Item 1 is preselected when the list has at least two items, otherwise nothing is selected.
    f.in(4).selected = f.in(4).items.size() > 1 ? 1 : -1;
}

// Builds the power curve at factor 1.0 only for its peak HP, which is 0 when the build fails. An
// unusable construction index becomes 0, and the radius is never below 3 in.
double rollingCoefficient(const spec::SpecTable& t, const spec::PowerCurveTable& table) {
    const sim::PowerCurveBuild b = sim::buildPowerCurve(t, table, 1.0);
    sim::TireInputs ti;
    ti.constructionIndex = static_cast<int>(base::wholeNumber(t.value(spec::kTireConstruction)).value_or(0));
    ti.widthIn = t.value(spec::kDrivingTireWidth);
    ti.tractionFactorPct = t.value(spec::kTractionFactor);
    ti.growthPct = t.value(spec::kTireConstructionValue);
    ti.radiusIn = std::max(t.value(spec::kDrivingTireDiameter) / 2, 3.0);
    return sim::tireConstants(ti, t.value(spec::kVehicleWeight), b.ok ? b.curve.peakHp : 0,
                              sim::layoutFromIndex(t.value(spec::kDrivingWheels)))
        .rollingCoeff;
}

// Only the two failure ends are announced; any other end of the search stays silent.
void searchNotice(const SearchResult& r, const std::string& what, base::Prompter& prompter) {
    if (r.end == SearchEnd::NoVehicleData)
        prompter.message(
            "No " + what +
                " can be calculated: the Frontal Area and Vehicle Weight of the Body/Axle specs, the "
                "Drag Coefficient (for a lift coefficient) and the air density of the Calculate "
                "Performance Conditions must all be above 0.",
            " ");
    if (r.end == SearchEnd::NoConvergence)
        prompter.message("The " + what + " search did not settle within " + std::to_string(kSearchPassLimit) +
                             " tries for these inputs, so no " + what +
                             " is shown.  Check the speeds and the measured value.",
                         " ");
}

// The method decides what input 3 means and the limits a typed value is checked against; input 4
// (the second speed) is only used by the default time-between-speeds method, including when
// nothing is chosen.
void dragCoef(CalcForm& f, const CalcEnvironment& env, base::Prompter& prompter) {
    const int method = f.in(1).selected;
    CalcInput& m = f.in(3);
    f.in(4).enabled = method <= 0;
    switch (method) {
    case 1:
        m.caption = "Decel Rate, Gs";
        setLimits(m, 0.001, 10);
        break;
    case 2:
        m.caption = "Aero Drag Force, lbs";
        setLimits(m, 0.1, 10000);
        break;
    case 3:
        m.caption = "Aero Drag HP";
        setLimits(m, 0.2, 3000);
        break;
    case 4:
        m.caption = "Total Drag Force, lbs";
        setLimits(m, 0.1, 10000);
        break;
    case 5:
        m.caption = "Total Drag HP";
        setLimits(m, 0.2, 3000);
        break;
    default:
        m.caption = "Time between MPHs";
        setLimits(m, 1, 100);
        break;
    }
    // Area and weight are read from the specs and the rolling coefficient is rebuilt from the
    // specs and curve table on every change.
    DragInputs in;
    in.method = method;
    in.speedMph = f.in(2).value();
    in.measured = m.value();
    in.secondSpeedMph = f.in(4).value();
    in.frontalAreaSqFt = env.specs.value(spec::kFrontalArea);
    in.weightLb = env.specs.value(spec::kVehicleWeight);
    in.rollingCoeff = rollingCoefficient(env.specs, env.curveTable);
    in.densityLbFt3 = env.airDensity;
    const SearchResult r = dragCoefficient(in);
    // An empty search value leaves the result blank; the notice follows the result.
    setResult(f, 1, r.value, "##.000");
    searchNotice(r, "Drag Coefficient", prompter);
}

// Appends the spec figures the search will use to the defined description each time the calculator
// opens.
void dragCoefStartUp(CalcForm& f, const CalcEnvironment& env) {
    f.description += " Frontal Area of " + trimmedCell(env.specs, spec::kFrontalArea) +
                     " sq ft., and Veh Weight of " + trimmedCell(env.specs, spec::kVehicleWeight) + " lbs." +
                     kCheckSpecs;
}

void liftCoef(CalcForm& f, const CalcEnvironment& env, base::Prompter& prompter) {
    const bool down = f.in(1).selected == 1;
    // "Lift " carries its own trailing space so both words run into "Force" the same way.
    f.in(3).caption = std::string(down ? "Down" : "Lift ") + "Force on " + axleWord(f) + " Axle, lbs";
    LiftInputs in;
    in.speedMph = f.in(2).value();
    in.forceLb = f.in(3).value();
    in.downForce = down;
    in.frontalAreaSqFt = env.specs.value(spec::kFrontalArea);
    in.dragCoeff = env.specs.value(spec::kDragCoefficient);
    in.densityLbFt3 = env.airDensity;
    const SearchResult r = liftCoefficient(in);
    setResult(f, 1, r.value, "##.000");
    searchNotice(r, "Lift Coefficient", prompter);
}

// The result name and caption take the axle word of this form, so one definition serves the front
// and the rear axle.
void liftCoefStartUp(CalcForm& f, const CalcEnvironment& env) {
    const std::string name = axleWord(f) + " Lift Coefficient";
    if (!f.results.empty()) f.results[0].name = name;
    f.resultName = name;
    f.caption = "Calc " + name;
    f.description +=
        " and a Frontal Area of " + trimmedCell(env.specs, spec::kFrontalArea) + " sq ft." + kCheckSpecs;
}

// Until all six lists have a selection the result is blank and the description returns to the
// intro text.
void vehicleWeight(CalcForm& f, const CalcEnvironment& env, base::Prompter&) {
    for (int n = 1; n <= 6; ++n) {
        if (f.in(n).selected < 0) {
            setResult(f, 1, "");
            f.description = kVehicleWeightIntro;
            return;
        }
    }
    WeightQuery q;
    // The year is the leading number of the chosen item text.
    q.year = static_cast<int>(base::val(f.in(1).selectedText()));
    q.make = f.in(2).selectedText();
    q.model = f.in(3).selectedText();
    q.body = f.in(4).selectedText();
    // Item 0 of inputs 5 and 6 means not automatic and not convertible; any other item means it
    // is.
    q.automatic = f.in(5).selected != 0;
    q.convertible = f.in(6).selected != 0;
    q.addedLb = f.in(7).value();
    q.fuelGallons = f.in(8).value();
    const WeightEstimate e = estimateVehicleWeight(env.vehicles, q);
    // No estimate gives a blank result; the estimate's description replaces the form's in either
    // case.
    setResult(f, 1, e.weightLb ? base::plain(*e.weightLb) : std::string());
    f.description = e.description;
}

void vehicleWeightStartUp(CalcForm& f, const CalcEnvironment& env) {
    auto& years = f.in(1).items;
    years.clear();
    // Years run from 2001 down to 1955, 47 items, newest first.
    for (int y = 2001; y >= 1955; --y)
        years.push_back(base::plain(static_cast<double>(y)));
    f.in(2).items = vehicleMakes(env.vehicles);
    // Models and bodies stay empty until a make and model are chosen; chooseItem fills them.
    f.in(3).items.clear();
    f.in(4).items.clear();
}

constexpr CalcEntry kEntries[] = {
    {2, rearWeightStartUp, rearWeight}, {3, frontalAreaStartUp, frontalArea},
    {14, cgHeightStartUp, cgHeight},    {15, dragCoefStartUp, dragCoef},
    {16, liftCoefStartUp, liftCoef},    {24, vehicleWeightStartUp, vehicleWeight},
};

} // namespace

std::span<const CalcEntry> bodyCalculators() {
    return kEntries;
}

} // namespace lw::calc
