#include "calc/calculator.h"

#include <algorithm>
#include <cmath>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "calc/graph_setup.h"
#include "sim/air.h"
#include "sim/power_curve.h"
#include "sim/special_timer.h"
#include "sim/tires.h"
#include "spec/launch_device.h"

namespace lw::calc {

namespace {

using base::fmt;

std::string cell(const spec::SpecTable& t, int m, int s) {
    return base::trim(t.get(m, s));
}

void setResult(CalcForm& f, int n, const std::string& text) {
    if (n <= static_cast<int>(f.results.size())) f.results[static_cast<size_t>(n - 1)].value = text;
}

void setResult(CalcForm& f, int n, const std::optional<double>& v, std::string_view pattern) {
    setResult(f, n, v ? fmt(*v, pattern) : std::string());
}

void enable(CalcForm& f, std::initializer_list<int> inputs, bool on) {
    for (int n : inputs)
        f.in(n).enabled = on;
}

void setLimits(CalcInput& in, double min, double max) {
    in.min = min;
    in.max = max;
}

// The number an item text starts with ("6 springs" gives 6).
double leadingNumber(const CalcInput& in) {
    return base::val(in.selectedText());
}

void selectByValue(CalcInput& in, const std::string& value) {
    const auto n = base::wholeNumber(base::val(value));
    in.selected =
        (!base::trim(value).empty() && n && *n >= 0 && *n < static_cast<int>(in.items.size())) ? *n : -1;
}

std::string axleWord(const CalcForm& f) {
    return f.rearAxle ? "Rear" : "Front";
}

const char* const kCheckSpecs = "  If this is incorrect, change these specs before using this menu.";

// ---- start-up ----

void startUp(CalcForm& f, const CalcEnvironment& env) {
    const spec::SpecTable& t = env.specs;
    switch (f.number) {
    case kGraphSetupCalc:
        prepareGraphSetup(f);
        showGraphSetup(f, results::defaultGraphSetup());
        break;
    case 2:
        f.in(1).text = cell(t, 3, 0);
        break;
    case 3:
        f.in(1).text = cell(t, 3, 10);
        f.in(2).text = cell(t, 3, 17);
        break;
    case 6: {
        f.in(4).text = cell(t, 1, 1);
        f.in(2).text = cell(t, 3, 0);
        const sim::PowerCurveBuild b = sim::buildPowerCurve(t, env.curveTable, 1.0);
        if (b.ok) f.in(6).text = base::plain(b.curve.rpmAtPeakHp);
        const int m = base::wholeNumber(t.value(1, 0)).value_or(-1);
        const int example = base::wholeNumber(t.value(1, 14)).value_or(-1);
        f.torqueResultsGreyed = m == 0 || ((m == 3 || m == 4) && example == 0);
        break;
    }
    case 7: {
        auto& items = f.in(1).items;
        if (items.size() > 3) items.erase(items.begin() + 3);
        if (items.size() > 2) items.erase(items.begin() + 2);
        break;
    }
    case 11: {
        const size_t at = f.description.find('@');
        if (at != std::string::npos && at > 0) f.description.replace(at, 1, cell(t, 1, 1));
        if (spec::converterForShiftPick(t)) {
            if (f.groupCaptions.size() > 1) f.groupCaptions[1] = "Converter Specs";
            f.in(7).caption = "Converter Diameter, inches";
            f.in(8).caption = "Conv. Wt. with Fluid, lbs";
            f.in(9).visible = f.in(10).visible = false;
        }
        break;
    }
    case 12: {
        const std::string text = cell(t, 6, 39);
        sim::SpecialTimerParts p = sim::splitSpecialTimer(text);
        // "None" is the stored form of no timer; an event without a value ("At Start of 1-2 Shift") was
        // split at its first blank and is put back together.
        if (base::toUpper(text) == "NONE") p = {};
        auto join = [](std::string& value, std::string& unit) {
            if (!value.empty() && base::val(value) == 0 &&
                value.find_first_of("0123456789") == std::string::npos) {
                unit = value + " " + unit;
                value.clear();
            }
        };
        join(p.startValue, p.startUnit);
        join(p.endValue, p.endUnit);
        const bool on = !p.startValue.empty() || !p.startUnit.empty();
        f.in(1).selected = on ? 1 : 0;
        f.in(2).selected = 0;
        f.in(2).visible = false;
        f.in(3).text = p.startValue;
        f.in(5).text = p.endValue;
        auto pick = [](CalcInput& list, const std::string& unit) {
            const auto it = std::find(list.items.begin(), list.items.end(), unit);
            list.selected = it == list.items.end() ? -1 : static_cast<int>(it - list.items.begin());
        };
        pick(f.in(4), p.startUnit);
        pick(f.in(6), p.endUnit);
        break;
    }
    case 14:
        f.in(1).text = cell(t, 3, 9);
        f.in(2).text = fmt(t.value(3, 0), "#####0");
        f.in(3).text = fmt(t.value(3, 0) * (1 - t.value(3, 7) / 100), "#####0");
        f.in(5).text = fmt(t.value(4, 2) / 2, "#####.0");
        f.in(4).selected = f.in(4).items.size() > 1 ? 1 : -1;
        break;
    case 15:
        f.description += " Frontal Area of " + cell(t, 3, 13) + " sq ft., and Veh Weight of " +
                         cell(t, 3, 0) + " lbs." + kCheckSpecs;
        break;
    case 16: {
        const std::string name = axleWord(f) + " Lift Coefficient";
        if (!f.results.empty()) f.results[0].name = name;
        f.resultName = name;
        f.caption = "Calc " + name;
        f.description += " and a Frontal Area of " + cell(t, 3, 13) + " sq ft." + kCheckSpecs;
        break;
    }
    case 21:
    case 22:
    case 23: {
        const int k = f.number - 21;
        for (int i = 1; i <= 5; ++i) {
            const std::string v = cell(t, 2, 77 + 7 * k + i);
            if (i <= 2)
                selectByValue(f.in(i), v);
            else
                f.in(i).text = v;
        }
        break;
    }
    case 24: {
        auto& years = f.in(1).items;
        years.clear();
        for (int y = 2001; y >= 1955; --y)
            years.push_back(base::plain(static_cast<double>(y)));
        f.in(2).items = vehicleMakes(env.vehicles);
        f.in(3).items.clear();
        f.in(4).items.clear();
        break;
    }
    case 31:
        f.widenFirstResult = true;
        setResult(f, 1, env.calibration.title);
        for (int i = 1; i <= 4; ++i)
            f.in(i).text = env.calibration.read
                               ? base::plain(env.calibration.factors[static_cast<size_t>(i - 1)])
                               : std::string();
        f.in(4).enabled = env.windMonitored;
        break;
    default:
        if (f.number >= 40 && f.number <= 51) {
            static constexpr int kTemp[6][2] = {{8, 1}, {8, 10}, {8, 21}, {9, 1}, {9, 10}, {6, 2}};
            const auto& c = kTemp[(f.number - 40) / 2];
            f.in(2).text = f.in(4).text = cell(t, c[0], c[1]);
        }
        break;
    }
}

// ---- recompute, by calculator ----

void finalDrive(CalcForm& f) {
    setLimits(f.in(2), 5, 300);
    const int drive = f.in(1).selected;
    enable(f, {2, 3, 4, 5}, false);
    switch (drive) {
    case -1:
        break;
    case 0:
    case 1:
        enable(f, drive == 0 ? std::initializer_list<int>{2, 3} : std::initializer_list<int>{4, 5}, true);
        f.in(2).caption = "# Teeth, Pinion Gear";
        f.in(3).caption = "# Teeth, Ring Gear";
        break;
    case 3:
        enable(f, {2, 3, 4, 5}, true);
        f.in(2).caption = "#Teeth, Engine Primary Gear";
        f.in(3).caption = "#Teeth, Clutch Primary Gear";
        break;
    default:
        enable(f, {2, 4, 5}, true);
        f.in(2).caption = "Primary Gear Ratio";
        setLimits(f.in(2), 0.25, 10);
        f.in(3).caption.clear();
        break;
    }
    setResult(f, 1,
              finalDriveRatio(drive, f.in(2).value(), f.in(3).value(), f.in(4).value(), f.in(5).value()),
              "##.00");
}

void tire(CalcForm& f) {
    const int method = f.in(1).selected;
    enable(f, {2, 3, 4, 5, 6, 7}, false);
    if (method == 0) enable(f, {2, 4, 5}, true);
    if (method == 1) enable(f, {3, 4, 5}, true);
    if (method == 2) enable(f, {6}, true);
    if (method == 3) enable(f, {7}, true);
    const TireSize s = tireSize(method, f.in(2).value(), f.in(3).selected, f.in(4).value(), f.in(5).value(),
                                f.in(6).value(), f.in(7).value());
    setResult(f, 1, s.diameterIn, "###.0");
    setResult(f, 2, f.number == 4 ? std::nullopt : s.treadWidthIn, "###.0");
}

void cgHeight(CalcForm& f) {
    const bool front = f.in(4).selected == 1;
    f.in(3).caption = front ? "Total Front Weight, lbs" : "Total Rear Weight, lbs";
    f.in(5).caption = front ? "Front Tire Radius, in" : "Rear Tire Radius, in";
    f.in(7).caption = front ? "New Total Front Weight, lbs" : "New Total Rear Weight, lbs";
    CgInputs in{f.in(1).value(), f.in(2).value(), f.in(3).value(), front,
                f.in(5).value(), f.in(6).value(), f.in(7).value()};
    setResult(f, 1, cgHeightIn(in), "###0.0");
}

double rollingCoefficient(const spec::SpecTable& t, const spec::PowerCurveTable& table) {
    const sim::PowerCurveBuild b = sim::buildPowerCurve(t, table, 1.0);
    sim::TireInputs ti;
    ti.constructionIndex = static_cast<int>(base::wholeNumber(t.value(4, 6)).value_or(0));
    ti.widthIn = t.value(4, 7);
    ti.tractionFactorPct = t.value(4, 8);
    ti.growthPct = t.value(4, 9);
    ti.radiusIn = std::max(t.value(4, 5) / 2, 3.0);
    return sim::tireConstants(ti, t.value(3, 0), b.ok ? b.curve.peakHp : 0,
                              sim::layoutFromIndex(t.value(3, 6)))
        .rollingCoeff;
}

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
    DragInputs in;
    in.method = method;
    in.speedMph = f.in(2).value();
    in.measured = m.value();
    in.secondSpeedMph = f.in(4).value();
    in.frontalAreaSqFt = env.specs.value(3, 13);
    in.weightLb = env.specs.value(3, 0);
    in.rollingCoeff = rollingCoefficient(env.specs, env.curveTable);
    in.densityLbFt3 = env.airDensity;
    const SearchResult r = dragCoefficient(in);
    setResult(f, 1, r.value, "##.000");
    searchNotice(r, "Drag Coefficient", prompter);
}

void liftCoef(CalcForm& f, const CalcEnvironment& env, base::Prompter& prompter) {
    const bool down = f.in(1).selected == 1;
    f.in(3).caption = std::string(down ? "Down" : "Lift ") + "Force on " + axleWord(f) + " Axle, lbs";
    LiftInputs in;
    in.speedMph = f.in(2).value();
    in.forceLb = f.in(3).value();
    in.downForce = down;
    in.frontalAreaSqFt = env.specs.value(3, 13);
    in.dragCoeff = env.specs.value(3, 14);
    in.densityLbFt3 = env.airDensity;
    const SearchResult r = liftCoefficient(in);
    setResult(f, 1, r.value, "##.000");
    searchNotice(r, "Lift Coefficient", prompter);
}

void vehicleWeight(CalcForm& f, const CalcEnvironment& env) {
    for (int n = 1; n <= 6; ++n) {
        if (f.in(n).selected < 0) {
            setResult(f, 1, "");
            f.description = kVehicleWeightIntro;
            return;
        }
    }
    WeightQuery q;
    q.year = static_cast<int>(base::val(f.in(1).selectedText()));
    q.make = f.in(2).selectedText();
    q.model = f.in(3).selectedText();
    q.body = f.in(4).selectedText();
    q.automatic = f.in(5).selected != 0;
    q.convertible = f.in(6).selected != 0;
    q.addedLb = f.in(7).value();
    q.fuelGallons = f.in(8).value();
    const WeightEstimate e = estimateVehicleWeight(env.vehicles, q);
    setResult(f, 1, e.weightLb ? base::plain(*e.weightLb) : std::string());
    f.description = e.description;
}

void specialTimer(CalcForm& f) {
    if (!(f.in(1).selected > 0)) {
        setResult(f, 1, "None");
        enable(f, {3, 4, 5, 6}, false);
        return;
    }
    enable(f, {3, 4, 5, 6}, true);
    auto atEvent = [](const CalcInput& list) {
        const std::string s = list.selectedText();
        return s.find("At Start") != std::string::npos || s.find("At Completion") != std::string::npos;
    };
    if (atEvent(f.in(4))) f.in(3).enabled = false;
    if (atEvent(f.in(6))) f.in(5).enabled = false;
    std::string r;
    if (f.in(3).enabled) r += base::trim(f.in(3).text) + " ";
    r += f.in(4).selectedText() + " to ";
    if (f.in(5).enabled) r += base::trim(f.in(5).text) + " ";
    r += f.in(6).selectedText();
    setResult(f, 1, r);
}

void clutchForce(CalcForm& f, const CalcEnvironment& env, base::Prompter& prompter) {
    const int kind = f.in(1).selected;
    double p = 0;
    if (kind == 0) {
        f.in(4).caption = "Spring Rate, lb/inch";
        enable(f, {4, 5}, true);
        if (f.in(4).value() != 0 && f.in(5).value() != 0) p = f.in(4).value() / f.in(5).value();
    } else if (kind == 1) {
        f.in(4).caption = "Spring Rate, lb/turn";
        f.in(4).enabled = true;
        f.in(5).enabled = false;
        p = f.in(4).value();
    } else if (kind >= 2) {
        enable(f, {4, 5}, false);
        const std::string item = f.in(1).selectedText();
        const size_t open = item.find('(');
        if (open != std::string::npos) p = base::val(item.substr(open + 1, 3));
    }
    const double force = p * f.in(3).value() * leadingNumber(f.in(2));
    setResult(f, 1, p > 0 && force > 0 ? fmt(force, "#####0.0") : std::string());
    if (!f.firstRecompute) return;
    const int k = f.number - 21;
    const std::string staticForce = cell(env.specs, 2, 34 + 9 * k);
    if (base::val(f.result(1)) != base::val(staticForce)) {
        const std::string clutch = base::str(static_cast<double>(k + 1));
        prompter.message(
            "These Static Clutch Specs do not produce the " + staticForce +
                " pound Static Force for Clutch #" + clutch +
                " from the Centrifugal Clutch screen.  Therefore, these specs may not be for Current "
                "Clutch #" +
                clutch + "." + base::kCr + base::kCr +
                "The spec 'Number of Turns' will be blanked out so no Clutch Force will be calculated "
                "until you fill in the information.",
            " ");
        f.in(3).text.clear();
        setResult(f, 1, "");
    }
}

void power(CalcForm& f, const CalcEnvironment& env) {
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
    const sim::PowerCurveBuild b = sim::buildFromPeaks(0, sim::PeakFigures{c, 0, 0, h, rpm}, 1.0);
    if (!valid || !b.ok) {
        for (int r = 1; r <= 3; ++r)
            setResult(f, r, "");
        return;
    }
    setResult(f, 1, fmt(h, "####0.0"));
    setResult(f, 2, fmt(b.curve.peakTorque, "####0.0"));
    setResult(f, 3, fmt(base::Int(b.curve.rpmAtPeakTorque / 100 + 0.5) * 100, "####0"));
}

void inertia(CalcForm& f, const CalcEnvironment& env) {
    std::array<std::pair<double, double>, 4> pairs{};
    for (int i = 0; i < 4; ++i)
        if (f.in(3 + 2 * i).visible)
            pairs[static_cast<size_t>(i)] = {f.in(3 + 2 * i).value(), f.in(4 + 2 * i).value()};
    const double parts = base::val(base::right(f.in(1).selectedText(), 5));
    setResult(f, 1, fmt(engineInertia(pairs, env.specs.value(1, 1), f.in(2).selected, parts), "####.00"));
}

void displacement(CalcForm& f) {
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

void carb(CalcForm& f) {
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

void moisture(CalcForm& f, const CalcEnvironment& env) {
    const bool dewCalc = f.number % 2 == 0;
    const int method = f.in(1).selected;
    enable(f, {2, 3, 4, 5}, false);
    if (method == 0) enable(f, {2, 3}, true);
    if (method == 1) enable(f, {4, 5}, true);
    std::string r;
    if (method == 0) {
        const double t = f.in(2).value(), m = f.in(3).value();
        if (dewCalc) {
            if (const auto d = sim::dewPointFromHumidity(t, m))
                r = fmt(std::clamp(*d, 0.0, std::max(t, 0.0)), "###.0");
        } else {
            const double rh = sim::humidityFromDewPoint(t, m);
            if (rh != 0 && std::isfinite(rh)) r = fmt(rh + 0.049, "###.0");
        }
    } else if (method == 1 && !base::trim(f.in(4).text).empty() && !base::trim(f.in(5).text).empty()) {
        const double dry = f.in(4).value();
        const double rh = psychrometerHumidity(env.psychro, dry, f.in(5).value());
        if (dewCalc) {
            if (const auto d = psychrometerDewPoint(rh, dry)) r = fmt(*d, "###.0");
        } else {
            r = fmt(std::clamp(rh, 0.0, 100.0) + 0.049, "###.0");
        }
    }
    setResult(f, 1, r);
}

} // namespace

std::string CalcInput::selectedText() const {
    return selected >= 0 && selected < static_cast<int>(items.size()) ? items[static_cast<size_t>(selected)]
                                                                      : std::string();
}

int CalcForm::inputCount() const {
    int n = 0;
    for (const auto& i : inputs)
        n += i.exists ? 1 : 0;
    return n;
}

double conditionsAirDensity(const spec::SpecTable& specs) {
    const sim::WeatherResult w =
        sim::evaluateWeather(sim::weatherFromConditionsMenu(specs), sim::ratingStandardFromEngineMenu(specs));
    return w.usable ? w.airDensity : 0;
}

PsychroTable parsePsychroTable(const std::vector<std::string>& lines) {
    PsychroTable t{};
    base::FreeFormatReader r(lines);
    for (auto& row : t)
        for (auto& v : row)
            if (!r.nextNumber(v)) v = 0;
    return t;
}

PsychroTable readPsychroTable(const std::filesystem::path& programFolder) {
    const auto lines = base::readLines(base::resolve(programFolder, "\\CALC\\RHDATA.CLC"));
    return lines ? parsePsychroTable(*lines) : PsychroTable{};
}

CalcEnvironment loadEnvironment(const std::filesystem::path& programFolder, const spec::SpecTable& specs,
                                const spec::PowerCurveTable& curveTable, bool windMonitored) {
    CalcEnvironment env;
    env.specs = specs;
    env.curveTable = curveTable;
    env.vehicles = readVehicleWeights(programFolder);
    env.psychro = readPsychroTable(programFolder);
    env.calibration = weather::readStationCalibration(programFolder);
    env.windMonitored = windMonitored;
    env.airDensity = conditionsAirDensity(specs);
    return env;
}

std::optional<std::string> calcPage(int n) {
    switch (n) {
    case 1:
        return "65-66";
    case 2:
        return "66-67";
    case 3:
        return "67-68";
    case 4:
    case 5:
    case 7:
        return "68-69";
    case 6:
        return "62-65";
    case 8:
        return "70";
    case 9:
    case 10:
    case 11:
    case 13:
        return std::nullopt;
    default:
        if (n >= 40 && n <= 51) return n % 2 == 0 ? "71-72" : "72-73";
        return " ";
    }
}

int calcHelpTopic(int n) {
    switch (n) {
    case 4:
        return 200;
    case 12:
        return 121;
    case 10:
        return 122;
    default:
        return 580;
    }
}

CalcForm openCalculator(int number, bool rearAxle, const CalcDefinition& def, const CalcEnvironment& env,
                        base::Prompter& prompter) {
    CalcForm f;
    f.number = number;
    f.rearAxle = rearAxle;
    f.caption = def.caption;
    f.resultName = def.resultName;
    f.normalMax = def.normalMax;
    f.normalMin = def.normalMin;
    f.hasDescription = def.hasDescription;
    f.descriptionCaption = def.descriptionCaption;
    f.descriptionLines = def.descriptionLines;
    f.description = def.description;
    for (const auto& name : def.resultNames)
        f.results.push_back(CalcResult{name, "", true, true});
    if (f.results.empty()) f.results.push_back(CalcResult{});
    f.lastInput = def.lastInput;
    size_t next = 0;
    for (const auto& g : def.groups) {
        f.groupCaptions.push_back(g.caption);
        f.groupSizes.push_back(static_cast<int>(g.inputs.size()));
        for (const auto& d : g.inputs) {
            if (next >= f.inputs.size()) break;
            CalcInput& in = f.inputs[next++];
            in.exists = true;
            in.list = d.list;
            in.caption = d.caption;
            in.items = d.items;
            in.max = d.max;
            in.min = d.min;
        }
    }
    startUp(f, env);
    recompute(f, env, prompter);
    return f;
}

bool recompute(CalcForm& f, const CalcEnvironment& env, base::Prompter& prompter) {
    const bool wasEmpty = f.result(1).empty();
    for (auto& r : f.results)
        r.greyed = true;
    switch (f.number) {
    case 1:
        finalDrive(f);
        break;
    case 2: {
        const int axle = f.in(3).selected;
        std::optional<double> pct;
        if (axle >= 0) pct = rearWeightPercent(f.in(1).value(), f.in(2).value(), axle == 1);
        setResult(f, 1, pct, "###.0");
        break;
    }
    case 3:
        setResult(f, 1, frontalAreaSqFt(f.in(1).value(), f.in(2).value()), "###.00");
        break;
    case 4:
    case 5:
    case 7:
        tire(f);
        break;
    case 6:
        power(f, env);
        break;
    case 8:
    case 9:
        if (f.in(1).selected >= 0)
            setResult(f, 1, base::trim(base::left(f.in(1).selectedText(), f.number == 8 ? 4 : 3)));
        break;
    case kGraphSetupCalc:
        describeGraphSetup(f);
        break;
    case 11:
        inertia(f, env);
        break;
    case 12:
        specialTimer(f);
        break;
    case 13:
        displacement(f);
        break;
    case 14:
        cgHeight(f);
        break;
    case 15:
        dragCoef(f, env, prompter);
        break;
    case 16:
        liftCoef(f, env, prompter);
        break;
    case 17:
        setResult(f, 1, hoodScoopEfficiency(f.in(1).value(), f.in(2).value(), env.airDensity), "##0");
        setResult(f, 2, fmt(env.airDensity, ".0000"));
        break;
    case 18:
    case 19:
    case 20:
        carb(f);
        break;
    case 21:
    case 22:
    case 23:
        clutchForce(f, env, prompter);
        break;
    case 24:
        vehicleWeight(f, env);
        break;
    case 31:
        f.in(4).enabled = env.windMonitored;
        break;
    default:
        if (f.number >= 40 && f.number <= 51) moisture(f, env);
        break;
    }
    for (size_t i = 0; i < f.results.size(); ++i) {
        f.results[i].greyed = f.results[i].value.empty();
        if (f.torqueResultsGreyed && i >= 1) f.results[i].greyed = true;
    }
    f.firstRecompute = false;
    return wasEmpty && !f.result(1).empty();
}

base::Prompt outsideLimitsPrompt(const CalcInput& in, const std::string& text) {
    std::string maxText = base::str(static_cast<float>(in.max));
    // A maximum kept just above a round number (500.001) lets the round number in; it is named as such.
    if (maxText.size() > 4 && maxText.compare(maxText.size() - 4, 4, ".001") == 0)
        maxText = maxText.substr(0, maxText.size() - 4);
    return base::Prompt{"Warning",
                        in.caption + " = " + text + ".  Value must be between " +
                            base::str(static_cast<float>(in.min)) + " and " + maxText + " .",
                        base::Buttons::Ok, base::Icon::Warning, 1};
}

LeaveResult leaveNumberBox(CalcForm& f, int n, const std::string& typed, const std::string& focusText,
                           const CalcEnvironment& env, base::Prompter& prompter) {
    CalcInput& in = f.in(n);
    if (base::trim(typed).empty()) {
        in.text = typed;
        return LeaveResult::Nothing;
    }
    const double v = base::val(typed);
    if (f.number == 31 && n == 1) {
        // The pressure factor is either a whole barometer reading or a small offset.
        if (v > 10)
            setLimits(in, 12, 18);
        else
            setLimits(in, -1, 1);
    }
    const std::string text = base::plain(v);
    const float fv = static_cast<float>(v);
    if (fv > static_cast<float>(in.max) || fv < static_cast<float>(in.min)) {
        prompter.ask(outsideLimitsPrompt(in, text));
        in.text = focusText;
        return LeaveResult::Refused;
    }
    in.text = text;
    recompute(f, env, prompter);
    return LeaveResult::Accepted;
}

void chooseItem(CalcForm& f, int n, int index, const CalcEnvironment& env, base::Prompter& prompter) {
    CalcInput& in = f.in(n);
    in.selected = (index >= 0 && index < static_cast<int>(in.items.size())) ? index : -1;
    if (f.number == 24 && (n == 2 || n == 3)) {
        if (n == 2) f.in(3).items = vehicleModels(env.vehicles, in.selectedText());
        f.in(4).items = vehicleBodies(env.vehicles, f.in(2).selectedText(), f.in(3).selectedText());
        for (int later = n + 1; later <= 6; ++later)
            f.in(later).selected = -1;
    }
    recompute(f, env, prompter);
}

void markItem(CalcForm& f, int n, int index, bool on, const CalcEnvironment& env, base::Prompter& prompter) {
    CalcInput& in = f.in(n);
    if (!in.multi || index < 0 || index >= static_cast<int>(in.marks.size())) return;
    in.marks[static_cast<size_t>(index)] = on;
    recompute(f, env, prompter);
}

std::optional<std::string> setInput(CalcForm& f, int n, const std::string& value, const CalcEnvironment& env,
                                    base::Prompter& prompter) {
    if (n < 1 || n > kMaxInputs || !f.in(n).exists)
        return "Calculator " + std::to_string(f.number) + " has no input " + std::to_string(n) + ".";
    CalcInput& in = f.in(n);
    if (in.multi) {
        std::vector<bool> marks(in.items.size(), false);
        const std::string all = base::trim(value);
        size_t from = 0;
        while (!all.empty() && from <= all.size()) {
            const size_t comma = std::min(all.find(',', from), all.size());
            const std::string t = base::trim(all.substr(from, comma - from));
            const auto index = base::wholeNumber(base::val(t));
            if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || !index ||
                *index >= static_cast<int>(marks.size()))
                return "Input " + std::to_string(n) + " (" + base::trim(in.caption) +
                       ") marks items by index: " + "give item indices from 0 to " +
                       std::to_string(static_cast<int>(marks.size()) - 1) + ", separated by commas.";
            marks[static_cast<size_t>(*index)] = true;
            from = comma + 1;
        }
        in.marks = std::move(marks);
        recompute(f, env, prompter);
        return std::nullopt;
    }
    if (in.list) {
        const auto index = base::wholeNumber(base::val(value));
        const std::string t = base::trim(value);
        if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || !index || *index < 0 ||
            *index >= static_cast<int>(in.items.size()))
            return "Input " + std::to_string(n) + " (" + base::trim(in.caption) + ") is a list of " +
                   std::to_string(in.items.size()) + " items: give an item index from 0 to " +
                   std::to_string(static_cast<int>(in.items.size()) - 1) + ".";
        chooseItem(f, n, *index, env, prompter);
        return std::nullopt;
    }
    const std::string before = in.text;
    if (leaveNumberBox(f, n, value, before, env, prompter) == LeaveResult::Refused)
        return outsideLimitsPrompt(in, base::plain(base::val(value))).text;
    return std::nullopt;
}

} // namespace lw::calc
