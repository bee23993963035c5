/*
 * Turns up to three centrifugal-clutch set-ups, each made of spec cells plus one arm record, into
 * plate force or torque against RPM. It also compares them with the engine's weather-corrected
 * power curve. makeComparison reads everything once into a ClutchComparison, and the graph, table,
 * report and lock-up figures all come from its valueAt and capacity. storeSetupIntoClutch writes
 * the set-up in use back into the ordinary clutch cells. searchCentrifugalForce rescales the
 * centrifugal-force cell on a copy of the table, re-running the clutch model's lock-up scan after
 * each change.
 */
#include "sim/centrifugal_clutch.h"

#include <algorithm>
#include <cmath>

#include "base/text_number.h"
#include "sim/air.h"
#include "spec/catalogue.h"
#include "spec/launch_device.h"

namespace lw::sim {

using base::kCr;

const char* const kClutchReportTitle = "Clutch Report";
const char* const kCentrifugalExampleName = "Ex Clutch:  Use Centrifugal Details";
const char* const kNoCurveForLockUpText =
    "The program can not find a Lock Up RPM: the Engine specs describe no power curve yet.  Enter the "
    "displacement, peak HP and RPM at peak HP (or the full power curve) first.";
// The first two list entries are skipped and blank ones dropped. Each join is a comma, except that
// " or " is used when the entry being added is the list's final one. For {"None", "Manual", "A",
// "B"} the message asks for "A" or "B".
std::string centrifugalClutchOnlyText(const std::vector<std::string>& clutchTypes) {
    std::string names;
    for (size_t i = 2; i < clutchTypes.size(); ++i) {
        const std::string name = base::trim(clutchTypes[i]);
        if (name.empty()) continue;
        if (!names.empty()) names += i + 1 == clutchTypes.size() ? "\" or \"" : "\", \"";
        names += name;
    }
    if (names.empty()) return "The Centrifugal Force is used only by a centrifugal clutch.";
    return "The Centrifugal Force is used only by a centrifugal clutch: choose \"" + names +
           "\" as the Clutch Type.";
}

const char* const kStaticForceEnoughText =
    "Static Force by itself produces more torque than the engine.  No Centrifugal Force Required.";

namespace {

constexpr int kGraphPoints = 15;
constexpr int kReportColumn = 11;

// Never truncates, so a value wider than its column pushes the rest of the line along.
std::string padTo(std::string s, size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

// NaN and both infinities read as 0.
double finiteOr0(double x) {
    return std::isfinite(x) ? x : 0;
}

} // namespace

double ArmLines::value(int n) const {
    return base::val(line(n));
}

SetupValues setupValues(const spec::SpecTable& t, int k) {
    auto v = [&](int offset) { return t.value(spec::setupValue(k, offset)); };
    SetupValues s;
    s.staticForce = v(spec::kSetupStaticForce);
    s.arms = v(spec::kSetupArmCount);
    s.counterWeight = v(spec::kSetupCounterWeight);
    s.ringHeight = v(spec::kSetupRingHeight);
    s.testArms = v(spec::kSetupTestArmCount);
    s.testRpm = v(spec::kSetupTestRpm);
    s.forceArmsOnly = v(spec::kSetupTestForceArmsOnly);
    s.forceWithWeight = v(spec::kSetupTestForceWithWeight);
    s.weightAdded = v(spec::kSetupTestWeightAdded);
    return s;
}

// c1 is the test force per arm per RPM squared with the arms alone. c2 is the extra force per arm
// per RPM squared per gram added. For example, 3 arms at 4000 RPM reading 480 lb, then 960 lb with
// 10 g added, give c1 = 480 / 16e6 / 3 = 1e-5 and c2 = 480 / 16e6 / 3 / 10 = 1e-6.
ClutchCoefficients clutchCoefficients(const ArmLines& arm, const SetupValues& v) {
    const double n = v.testArms, r = v.testRpm, f1 = v.forceArmsOnly, f2 = v.forceWithWeight,
                 w = v.weightAdded;
    // Any missing test figure yields zero coefficients, which setupNotReadyQuestion later treats
    // as a set-up not ready.
    if (n == 0 || r == 0 || f1 == 0 || f2 == 0 || w == 0) return {};
    const double r2 = r * r;
    double extra1 = 0, extra2 = 0;
    if (arm.heightFlag() < 0) {
        // Height-dependent arms: their data are corrected per inch the ring sits off the base height.
        const double d = std::fabs(v.ringHeight - arm.baseHeight());
        const bool baseAbove = arm.baseHeight() > v.ringHeight;
        extra1 = arm.value(baseAbove ? 4 : 6) * d;
        extra2 = arm.value(baseAbove ? 5 : 7) * d;
    }
    ClutchCoefficients c;
    c.c1 = finiteOr0((extra1 + f1) / r2 / n);
    c.c2 = finiteOr0((extra2 + f2 - f1) / r2 / n / w);
    return c;
}

// Arm files are outside data: absurd test figures must not put an infinite force on the graph or in a cell.
double armForce(const SetupValues& v, const ClutchCoefficients& c, double rpm) {
    // Per arm, c1 plus counterweight grams times c2, times the arm count and RPM squared. With the
    // coefficients above, 3 arms and 5 g each, at 4000 RPM: 3 × 16e6 × 1.5e-5 = 720 lb.
    return finiteOr0(v.arms * rpm * rpm * (v.counterWeight * c.c2 + c.c1));
}

double plateForce(const SetupValues& v, const ClutchCoefficients& c, double rpm) {
    return finiteOr0(v.staticForce + armForce(v, c, rpm));
}

bool ringHeightOff(const ArmLines& arm, double ringHeight) {
    // A small tolerance keeps values typed to two decimals (1.28 against 1.25) from flickering red.
    return std::fabs(arm.baseHeight() - ringHeight) > 0.03 + 1e-9;
}

// clutchCapacity builds an estimated clutch whenever the launch device is 0, so forcing 1 makes it
// use the user's disc specs. The empty estimate basis is then never read.
double clutchTorquePerLb(const spec::SpecTable& t) {
    ClutchSpecs s = clutchSpecsFrom(t);
    // The screen describes a clutch the user specifies; an estimated one has no plate force to scale.
    if (s.launchDevice == 0) s.launchDevice = 1;
    return clutchCapacity(s, ClutchEstimateBasis{}, false, false).torquePerLb;
}

// For r0 = 2000 and r1 = 2500 the end 2499 is raised to 3000, so the graph always spans at least
// 1000 RPM.
RpmSpan clutchGraphSpan(double r0, double r1) {
    RpmSpan s{r0, r1 - 1};
    if (s.end < r0 + 1000) s.end = r0 + 1000;
    return s;
}

std::vector<double> clutchGraphRpms(const RpmSpan& span) {
    std::vector<double> out;
    // 15 points give 14 intervals; over 2000 to 3000 each step is about 71.4 RPM.
    const double step = (span.end - span.start) / (kGraphPoints - 1);
    for (int i = 0; i < kGraphPoints; ++i)
        out.push_back(span.start + step * i);
    return out;
}

// Weather comes from the conditions menu, rated to the engine menu's standard. The same correction
// factor both builds the curve and travels with it for the clutch estimate.
std::optional<MenuCurve> menuCurve(const StallContext& c) {
    const auto weather = evaluateWeather(weatherFromConditionsMenu(c.specs),
                                         ratingStandardFromEngineMenu(c.specs), c.relDensityPreference);
    auto build = buildPowerCurve(c.specs, c.curveTable, weather.correctionFactor);
    // A curve needs at least one real point between its synthetic ends.
    if (!build.ok || build.curve.lastIndex() < 2) return std::nullopt;
    return MenuCurve{build.curve, weather.correctionFactor};
}

// Points 0 and lastIndex are the curve's synthetic ends, so the scan limits are the first and last
// real points.
SlipScanCurve slipScanCurve(const PowerCurve& curve) {
    SlipScanCurve s;
    s.rpmAtPeakHp = curve.rpmAtPeakHp;
    s.secondPointRpm = curve.point(1).rpm;
    s.lastRealPointRpm = curve.point(curve.lastIndex() - 1).rpm;
    s.peakTorque = curve.peakTorque;
    return s;
}

ClutchSlipRpm lockUpRpm(const ClutchCapacity& clutch, const PowerCurve& curve) {
    return clutchSlipRpm(clutch, slipScanCurve(curve), [&curve](double rpm) { return curve.torqueAt(rpm); });
}

// clutchSlipRpm negates the RPM when the slip was found at the curve's last real point. For
// example, -6499.6 shows as " +6500".
std::string lockUpText(const ClutchSlipRpm& r) {
    if (r.flag == kNoClutchSlip) return "0";
    const std::string whole = base::plain(base::roundHalfUp(std::fabs(r.rpm)));
    return r.rpm < 0 ? " +" + whole : whole;
}

std::string transmissionLockUpText(const StallContext& c) {
    // Lock-up text is given only for a clutch (no converter) whose clutch type is 2 or higher.
    if (spec::converterForMenus(c.specs) || c.specs.value(spec::kClutchType) < 2) return {};
    const auto curve = menuCurve(c);
    if (!curve) return {};
    const ClutchEstimateBasis basis{curve->curve.peakTorque, curve->curve.rpmAtPeakHp,
                                    curve->correctionFactor};
    return lockUpText(lockUpRpm(clutchCapacity(clutchSpecsFrom(c.specs), basis, false, false), curve->curve));
}

// ---- The comparison ------------------------------------------------------------------------------------

int setupsCompared(const spec::SpecTable& t) {
    // The cell holds the count less one. A blank or non-whole cell gives 0, so the result always
    // lies in 1..3.
    const int less1 = base::wholeNumber(t.value(spec::kCentrifugalSetupCount)).value_or(0);
    return std::clamp(less1, 0, 2) + 1;
}

int setupInUse(const spec::SpecTable& t) {
    const int s = base::wholeNumber(t.value(spec::kCentrifugalSetupInUse)).value_or(0);
    return s >= 1 && s <= 3 ? s : 0;
}

// All three set-ups are read, whatever the compared count, so the set-up in use can be checked
// even when it is not graphed.
ClutchComparison makeComparison(const spec::SpecTable& t, const std::array<ArmLines, 3>& arms, bool torque,
                                bool withEngine, double r0, double r1, const StallContext* curveContext) {
    ClutchComparison c;
    c.setups = setupsCompared(t);
    c.torque = torque;
    // Engine torque is comparable only with torque, never with force, so withEngine is dropped in
    // force mode.
    c.withEngine = torque && withEngine;
    c.r0 = r0;
    c.r1 = r1;
    c.torquePerLb = clutchTorquePerLb(t);
    for (int k = 1; k <= 3; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        c.values[i] = setupValues(t, k);
        c.coefficients[i] = clutchCoefficients(arms[i], c.values[i]);
        c.descriptions[i] = t.get(spec::setupDescription(k));
    }
    if (c.withEngine && curveContext) c.engine = menuCurve(*curveContext);
    return c;
}

double ClutchComparison::valueAt(int k, double rpm) const {
    const auto i = static_cast<size_t>(k - 1);
    const double f = plateForce(values[i], coefficients[i], rpm);
    return torque ? finiteOr0(f * torquePerLb) : f;
}

// Re-expresses the set-up in the form clutchStep uses, static capacity plus centrifugalCoeff ×
// RPM². At any RPM it therefore equals valueAt in torque mode.
ClutchCapacity ClutchComparison::capacity(int k) const {
    const auto i = static_cast<size_t>(k - 1);
    ClutchCapacity cap;
    cap.torquePerLb = torquePerLb;
    cap.plateForceLb = values[i].staticForce;
    cap.staticCapacity = values[i].staticForce * torquePerLb;
    cap.centrifugalCoeff =
        values[i].arms * (values[i].counterWeight * coefficients[i].c2 + coefficients[i].c1) * torquePerLb;
    return cap;
}

std::string ClutchComparison::lockUp(int k) const {
    if (!engine) return {};
    return lockUpText(lockUpRpm(capacity(k), engine->curve));
}

// largest starts at 0 and covers every set-up point plus the engine's real curve points; the
// report takes its number format from it.
ClutchGraph clutchGraph(const ClutchComparison& c) {
    ClutchGraph g;
    const auto rpms = clutchGraphRpms(clutchGraphSpan(c.r0, c.r1));
    for (int k = 1; k <= c.setups; ++k) {
        std::vector<std::pair<double, double>> line;
        for (double rpm : rpms) {
            const double v = c.valueAt(k, rpm);
            line.emplace_back(rpm, v);
            g.largest = std::max(g.largest, v);
        }
        g.setups.push_back(std::move(line));
    }
    if (c.engine) {
        const PowerCurve& curve = c.engine->curve;
        for (int i = 1; i < curve.lastIndex(); ++i) {
            g.engine.emplace_back(curve.point(i).rpm, curve.point(i).torque);
            g.largest = std::max(g.largest, curve.point(i).torque);
        }
    }
    return g;
}

// A step of zero or less gives an empty table. With an engine curve the range is narrowed to the
// curve's real points.
ClutchTable clutchTable(const ClutchComparison& c, int step) {
    ClutchTable t;
    if (step <= 0) return t;
    const double s = step;
    double start = c.r0;
    double end = clutchGraphSpan(c.r0, c.r1).end;
    if (c.engine) {
        start = std::max(start, c.engine->firstRpm());
        end = std::min(end, c.engine->lastRpm());
    }
    // The start is floored to a step multiple, and the end rounded up unless its fraction is under
    // 0.1. For example, r0 = 2150, r1 = 6000, step 250: the start becomes 2000 and the span end
    // 5999 becomes 6000.
    start = base::Int(start / s) * s;
    end = base::Int(end / s + 0.9) * s;
    // The 1e-9 lets the last row survive accumulated rounding, and the row cap bounds a tiny step
    // over a huge range.
    for (double rpm = start; rpm <= end + 1e-9 && t.rpms.size() < 100000; rpm += s) {
        t.rpms.push_back(rpm);
        std::vector<double> row;
        for (int k = 1; k <= c.setups; ++k)
            row.push_back(c.valueAt(k, rpm));
        if (c.engine) row.push_back(c.engine->curve.torqueAt(rpm));
        t.values.push_back(std::move(row));
    }
    return t;
}

// Under 50 two decimals, under 150 one, otherwise whole numbers.
std::string clutchValuePattern(double largest) {
    if (largest < 50) return "####.00";
    if (largest < 150) return "####.0";
    return "######0";
}

std::string clutchKindTitle(bool torque) {
    return torque ? "Torque in ft lbs" : "Force in pounds";
}

std::string clutchReportText(const ClutchComparison& c, int step) {
    std::vector<std::string> lines{"Launchwise 'Pro' v2.0", "",
                                   "Report of " + clutchKindTitle(c.torque) + " at various RPMs.", ""};
    for (int k = 1; k <= c.setups; ++k)
        lines.push_back("Clutch" + base::str(static_cast<double>(k)) +
                        " Comment: " + c.descriptions[static_cast<size_t>(k - 1)]);
    lines.emplace_back();
    std::string heading = "  RPM      ";
    for (int k = 1; k <= c.setups; ++k)
        heading += "Clutch" + base::str(static_cast<double>(k)) + "   ";
    if (c.engine) heading += "Eng Torque";
    lines.push_back(heading);
    lines.emplace_back();

    // The pattern comes from the graph's 15-point span, which can differ from the table's RPMs.
    const std::string pattern = clutchValuePattern(clutchGraph(c).largest);
    const ClutchTable table = clutchTable(c, step);
    for (size_t r = 0; r < table.rpms.size(); ++r) {
        std::string line = padTo(base::fmt(table.rpms[r], "#####0") + "  ", kReportColumn);
        for (int k = 0; k < c.setups; ++k)
            line += padTo(base::fmt(table.values[r][static_cast<size_t>(k)], pattern), kReportColumn);
        // The engine column is last and unpadded.
        if (c.engine) line += base::fmt(table.values[r].back(), pattern);
        lines.push_back(line);
    }
    if (c.engine) {
        lines.emplace_back();
        std::string lockUp = "  LockUp   ";
        for (int k = 1; k <= c.setups; ++k)
            lockUp += padTo(c.lockUp(k), kReportColumn);
        lines.push_back(lockUp);
    }
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

// A blank description falls back to "Clutch" and the number; otherwise the name is the number and
// the first 15 characters of the description.
std::string bigGraphSeriesName(int k, const std::string& description) {
    if (description.empty()) return "Clutch" + base::str(static_cast<double>(k));
    return base::str(static_cast<double>(k)) + ") " + base::left(description, 15);
}

// ---- Store ---------------------------------------------------------------------------------------------

std::optional<base::Prompt> setupNotReadyQuestion(const ClutchComparison& c, const spec::SpecTable& t) {
    // Asks only when a set-up is in use and it has a zero coefficient or a blank static-force
    // cell.
    const int s = setupInUse(t);
    if (s < 1 || s > 3) return std::nullopt;
    const auto& co = c.coefficients[static_cast<size_t>(s - 1)];
    const bool blankStatic = base::trim(t.get(spec::setupValue(s, spec::kSetupStaticForce))).empty();
    if (co.c1 != 0 && co.c2 != 0 && !blankStatic) return std::nullopt;
    const std::string n = std::to_string(s);
    return base::Prompt{"Use Specs for Clutch #" + n + "?",
                        "You have selected to use specs for Clutch #" + n +
                            ", but some of its specs do not seem to be set yet." + kCr + kCr +
                            "Do you still want to use it?",
                        base::Buttons::YesNo, base::Icon::Question, 2};
}

// With no set-up in use the clutch reverts to launch device 1 and the example name and flag are
// cleared.
void storeSetupIntoClutch(spec::SpecTable& t, const ClutchComparison& c) {
    const int s = setupInUse(t);
    if (s < 1 || s > 3) {
        t.set(spec::kLaunchDevice, "1");
        t.set(spec::kLaunchExampleName, "");
        t.set(spec::kLaunchExampleFlag, "");
        return;
    }
    t.set(spec::kLaunchExampleName, kCentrifugalExampleName);
    t.set(spec::kLaunchExampleFlag, "1");
    // The named-example item of the launch-device list shows the name just set.
    t.set(spec::kLaunchDevice, "5");
    // The static force is copied as typed, not reformatted.
    t.set(spec::kClutchStaticForce, t.get(spec::setupValue(s, spec::kSetupStaticForce)));
    // The reference RPM is kept when positive. Otherwise, including NaN, it becomes r1 (or 6000
    // when r1 is not positive) and is written back.
    double n = base::Int(t.value(spec::kClutchCentrifugalRpm));
    if (!(n > 0)) {
        n = c.r1 > 0 ? base::Int(c.r1) : 6000;
        t.set(spec::kClutchCentrifugalRpm, base::plain(n));
    }
    // The stored force is the arm force at the reference RPM. userClutch divides it by that RPM
    // squared, so the centrifugal term again grows with RPM² and matches the set-up at that RPM.
    const double force =
        armForce(c.values[static_cast<size_t>(s - 1)], c.coefficients[static_cast<size_t>(s - 1)], n);
    t.set(spec::kClutchCentrifugalForce, base::fmt(force, force < 100 ? "#####.0" : "#####0"));
}

// ---- The centrifugal-force search ----------------------------------------------------------------------

base::InputPrompt lockUpRpmPrompt(const std::string& currentLockUp, double peakTorqueRpm) {
    return {"Lock Up RPM",
            "Enter your desired Lock Up RPM.  Usually this is the RPM close to your engine's Peak Torque "
            "RPM (" +
                base::plain(base::roundHalfUp(peakTorqueRpm)) + " RPM in this case).",
            base::trim(currentLockUp)};
}

base::Prompt lockUpOutsideCurvePrompt(double firstRpm, double lastRpm) {
    return {"",
            "The Engine Power Curve data starts at" + base::str(firstRpm) + " RPM and goes to" +
                base::str(lastRpm) + " RPM.  Enter a Lock UP RPM between these RPMs.",
            base::Buttons::Ok, base::Icon::None, 1};
}

std::string forceSearchTrialText(const ForceSearchTrial& t) {
    return "Please Wait:  Trial #" + std::to_string(t.trial) + kCr + kCr + "Force " + t.force + kCr + kCr +
           "Lock Up RPM " + base::plain(base::roundHalfUp(t.rpm));
}

// Works on a copy of the table, so the caller's cells are untouched.
ForceSearchResult searchCentrifugalForce(const StallContext& c, const MenuCurve& curve, double wanted,
                                         const std::function<void(const ForceSearchTrial&)>& onTrial) {
    spec::SpecTable t = c.specs;
    const ClutchEstimateBasis basis{curve.curve.peakTorque, curve.curve.rpmAtPeakHp, curve.correctionFactor};
    auto lockUp = [&] {
        return lockUpRpm(clutchCapacity(clutchSpecsFrom(t), basis, false, false), curve.curve);
    };
    ForceSearchResult r;
    double force = t.value(spec::kClutchCentrifugalForce);
    // A force of nothing can never be scaled towards the wanted RPM; start from the menu's usual value.
    if (!(force > 0)) force = 100;
    r.force = base::fmt(force, "#####.0");
    t.set(spec::kClutchCentrifugalForce, r.force);
    ClutchSlipRpm now = lockUp();
    for (int trial = 1; trial <= 20; ++trial) {
        // With no slip anywhere, the force is cleared on a copy to see whether the static force
        // alone holds. The lockUp lambda reads t by reference, hence the swap in and back out.
        if (now.flag == kNoClutchSlip) {
            spec::SpecTable springsOnly = t;
            springsOnly.set(spec::kClutchCentrifugalForce, "0");
            std::swap(t, springsOnly);
            const bool springsHold = lockUp().flag == kNoClutchSlip;
            std::swap(t, springsOnly);
            if (springsHold) {
                r.staticEnough = true;
                r.force = "0";
                r.rpm = 0;
                return r;
            }
        }
        // A no-slip result carries the curve's second-point RPM, which is positive, so the search
        // goes on and scales the force down.
        const double current = std::fabs(now.rpm);
        if (!(current > 0)) break;
        // If the lock-up is too high the factor 1 + d exceeds 1 and the force rises. For example,
        // wanted 4000 and current 5000 give d = 0.2 and 1.2 × force. Current 2000 would give 0,
        // which is clamped to 0.25.
        const double d = 1 - wanted / current;
        if (std::fabs(d) < 0.01) break;
        // Far from the target the plain step would turn the force negative; a quarter at a time is enough.
        force = base::val(r.force) * std::max(d + 1, 0.25);
        r.force = base::fmt(force, "#####.0");
        t.set(spec::kClutchCentrifugalForce, r.force);
        now = lockUp();
        if (onTrial) onTrial(ForceSearchTrial{trial, r.force, std::fabs(now.rpm)});
    }
    // After 20 trials without reaching 1 %, the last force and its lock-up are returned anyway.
    r.rpm = std::fabs(now.rpm);
    return r;
}

base::Prompt keepForceQuestion(const ForceSearchResult& r) {
    return {"Keep New Centrifugal Force?",
            "The program found a Centrifugal Force of " + r.force + " lbs gives a Lock Up RPM of " +
                base::plain(base::roundHalfUp(r.rpm)) +
                " RPM.  Do you want to keep this new Centrifugal Force?",
            base::Buttons::YesNoCancel, base::Icon::Question, 2};
}

} // namespace lw::sim
