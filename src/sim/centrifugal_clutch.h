// The centrifugal clutch's set-ups as numbers: the arm coefficients from an arm's test data, the plate
// force (or torque) against RPM, the lock-up RPM against the engine's corrected power curve, the report
// and big-graph tables, the store into the ordinary clutch specs, and the centrifugal-force search that
// aims the lock-up at a wanted RPM.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "sim/clutch.h"
#include "sim/menu_figures.h"
#include "sim/power_curve.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::sim {

// Lines 2 to 12 of a clutch-arm record, as a set-up keeps them.
struct ArmLines {
    std::array<std::string, 11> text{}; // text[i] is record line i + 2

    const std::string& line(int n) const { return text[static_cast<size_t>(n - 2)]; }
    std::string& line(int n) { return text[static_cast<size_t>(n - 2)]; }
    double value(int n) const;
    double baseHeight() const { return value(2); }
    // Above 0: the data do not depend on ring height; below 0: lines 4 to 7 correct them per inch.
    double heightFlag() const { return value(3); }
};

// The nine values of set-up k (1..3) as numbers.
struct SetupValues {
    double staticForce = 0;
    double arms = 0;
    double counterWeight = 0; // grams per arm
    double ringHeight = 0;    // inches
    double testArms = 0;
    double testRpm = 0;
    double forceArmsOnly = 0;
    double forceWithWeight = 0;
    double weightAdded = 0; // grams per arm
};
SetupValues setupValues(const spec::SpecTable& t, int setup);

struct ClutchCoefficients {
    double c1 = 0; // lb per arm per RPM^2, arms alone
    double c2 = 0; // extra lb per arm per RPM^2 per gram of added weight
};
ClutchCoefficients clutchCoefficients(const ArmLines& arm, const SetupValues& v);

// Plate force the arms add at rpm, and the whole plate force.
double armForce(const SetupValues& v, const ClutchCoefficients& c, double rpm);
double plateForce(const SetupValues& v, const ClutchCoefficients& c, double rpm);

// The ring height is far enough from the arm's base height to spoil its data.
bool ringHeightOff(const ArmLines& arm, double ringHeight);

// The clutch's torque per pound of plate force from the Transmission clutch specs.
double clutchTorquePerLb(const spec::SpecTable& t);

// RPM span of the graph: r0 to r1 - 1, the end raised to r0 + 1000 when lower.
struct RpmSpan {
    double start = 0;
    double end = 0;
};
RpmSpan clutchGraphSpan(double r0, double r1);
// The graph's 15 RPMs over the span.
std::vector<double> clutchGraphRpms(const RpmSpan& span);

// The engine's power curve as the Transmission menus see it: corrected for the conditions menu's weather.
struct MenuCurve {
    PowerCurve curve;
    double correctionFactor = 1;
    double firstRpm() const { return curve.point(1).rpm; }
    double lastRpm() const { return curve.point(curve.lastIndex() - 1).rpm; }
};
std::optional<MenuCurve> menuCurve(const StallContext& c);
SlipScanCurve slipScanCurve(const PowerCurve& curve);

// Lock-up of a clutch against the curve; text as the menus show it: the whole RPM, " +" and the RPM when
// the search ended at the curve's last RPM, "0" when the clutch never slips.
ClutchSlipRpm lockUpRpm(const ClutchCapacity& clutch, const PowerCurve& curve);
std::string lockUpText(const ClutchSlipRpm& r);

// The Transmission menu's spec 18 for a centrifugal clutch (clutch type 2 and up); empty when no curve
// can be built or the launch device is not such a clutch.
std::string transmissionLockUpText(const StallContext& c);

// Set-ups compared (1..3) and the set-up in use (0 none, else 1..3) from their cells; a damaged cell
// (1E+38, text) reads as one set-up and none in use.
int setupsCompared(const spec::SpecTable& t);
int setupInUse(const spec::SpecTable& t);

// Everything the screen compares, taken from the spec table and the arm data.
struct ClutchComparison {
    int setups = 1; // 1..3
    bool torque = false;
    bool withEngine = false;
    double r0 = 0, r1 = 0;
    double torquePerLb = 0;
    std::array<SetupValues, 3> values{};
    std::array<ClutchCoefficients, 3> coefficients{};
    std::array<std::string, 3> descriptions{};
    std::optional<MenuCurve> engine; // only with the engine curve included

    // The graphed value of set-up k (1..3) at rpm: force, or torque.
    double valueAt(int setup, double rpm) const;
    // The set-up's clutch as the run's clutch model sees it, for the lock-up search.
    ClutchCapacity capacity(int setup) const;
    std::string lockUp(int setup) const;
};
ClutchComparison makeComparison(const spec::SpecTable& t, const std::array<ArmLines, 3>& arms, bool torque,
                                bool withEngine, double r0, double r1, const StallContext* curveContext);

// The lines of the graph: one per set-up, 15 points each, then the engine's torque when included.
struct ClutchGraph {
    std::vector<std::vector<std::pair<double, double>>> setups;
    std::vector<std::pair<double, double>> engine;
    double largest = 0;
};
ClutchGraph clutchGraph(const ClutchComparison& c);

// The report's table at a step of 100, 250, 500 or 1000 RPM.
struct ClutchTable {
    std::vector<double> rpms;
    std::vector<std::vector<double>> values; // per RPM: each set-up, then the engine torque when included
};
ClutchTable clutchTable(const ClutchComparison& c, int step);
// The value format the graph's largest value calls for.
std::string clutchValuePattern(double largest);
// The text of \clutch.doc, lines ended with CR LF.
std::string clutchReportText(const ClutchComparison& c, int step);

extern const char* const kClutchReportTitle; // "Clutch Report"
std::string clutchKindTitle(bool torque);    // "Torque in ft lbs" or "Force in pounds"
// Series name of set-up k on the big graph.
std::string bigGraphSeriesName(int setup, const std::string& description);

// Store: whether set-up s in use still lacks what it needs (and the question to ask then).
std::optional<base::Prompt> setupNotReadyQuestion(const ClutchComparison& c, const spec::SpecTable& t);
// Store step 3 or 4: turns the set-up in use into the clutch specs 0, 3, 7, 8, 25 and 26 (r1 as the
// fallback reference RPM).
void storeSetupIntoClutch(spec::SpecTable& t, const ClutchComparison& c);
extern const char* const kCentrifugalExampleName; // "Ex Clutch:  Use Centrifugal Details"

// ---- The centrifugal-force search of the Transmission menu ---------------------------------------------

base::InputPrompt lockUpRpmPrompt(const std::string& currentLockUp, double peakTorqueRpm);
base::Prompt lockUpOutsideCurvePrompt(double firstRpm, double lastRpm);

struct ForceSearchTrial {
    int trial = 0;
    std::string force;
    double rpm = 0;
};
std::string forceSearchTrialText(const ForceSearchTrial& t);

struct ForceSearchResult {
    std::string force; // formatted "#####.0"
    double rpm = 0;    // lock-up RPM it gives
    bool staticEnough = false;
};
// Up to 20 trials changing spec 7 until the lock-up RPM is within 1 % of wanted. The table's other cells
// are left alone; spec 7 comes back as it was.
ForceSearchResult searchCentrifugalForce(const StallContext& c, const MenuCurve& curve, double wanted,
                                         const std::function<void(const ForceSearchTrial&)>& onTrial);
extern const char* const kStaticForceEnoughText;
// The search needs the engine's power curve.
extern const char* const kNoCurveForLockUpText;
// The search needs a centrifugal clutch: the message names the Clutch Type choices that are one (the list's
// items from the third on, as the list file gives them).
std::string centrifugalClutchOnlyText(const std::vector<std::string>& clutchTypes);
base::Prompt keepForceQuestion(const ForceSearchResult& r);

} // namespace lw::sim
