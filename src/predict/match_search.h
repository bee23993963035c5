// The match search: fits the current vehicle's specs to a real time slip by running the simulation again
// and again, changing one group of specs after each run (engine peak and power, traction and tire type,
// converter capacity, tire size or growth, converter slip) until the simulated run is within a tolerance it
// tightens step by step. A state machine over the spec table: the caller runs the vehicle between steps.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "base/prompter.h"
#include "sim/power_curve.h"
#include "sim/run_results.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::predict {

// What the racer entered on the match screen (the Match menu's cells).
struct MatchEntries {
    int raceIndex = 0;    // 0 quarter mile, 1 eighth mile
    double stallRpm = 0;  // launch (stall) RPM; converter cars only
    double sixtyFtS = 0;  // 60 ft time
    double finishMph = 0; // speed at the finish
    double finishRpm = 0; // engine RPM at the finish; 0 unknown
    int finishGear = 0;   // 1..6; 0 none chosen
    int otherRpmKind = 0; // 0 none, 1 driveshaft, 2 axle
    double otherRpm = 0;  // the driveshaft or axle RPM at the finish
};
MatchEntries matchEntriesFrom(const spec::SpecTable& specs);
void storeMatchEntries(spec::SpecTable& specs, const MatchEntries& e);

// State codes of the search step.
enum class MatchState : int {
    Stopped = 0,   // stopped with a message before any run (shift RPMs against the stall)
    Run = 1,       // run the vehicle and call the step again
    ZeroRatio = 2, // a gear up to the finish gear has no ratio; nothing was changed
    Keep = 3,      // keep the new specs
    Restore = 4,   // put the old specs back (user's choice, a stopped or failed run, give-up)
};

// How the engine is described, which decides what the search may change.
enum class EngineMode : int { PeakHpOnly = 0, PeakTorqueAndHp = 1, FullCurve = 2 };
EngineMode engineModeOf(const spec::SpecTable& specs);

// The launch RPM a run shows for the match: the engine RPM of its first row when the program launches the
// car, else the launch RPM the run recorded.
double matchLaunchRpm(const sim::RunResult& run, const spec::SpecTable& specs);

// What the results screen shows when the search finishes: the entered and obtained performance, the
// starting and new values of the specs the search may change, and its note.
struct MatchReport {
    MatchEntries entered;
    bool converter = false;
    EngineMode engineMode = EngineMode::PeakHpOnly;
    bool otherRpmKnown = false;
    bool frontDrive = false; // the layout names the driving tire "Front"
    bool extraDecimals = false;

    // Last run.
    double launchRpm = 0, sixtyFtS = 0, mph = 0, finishRpm = 0, otherRpm = 0, rpmError = 0;
    int finishGear = 0;

    // Starting and new power-curve figures.
    double oldPeakTorque = 0, newPeakTorque = 0, oldPeakHp = 0, newPeakHp = 0;
    double oldRpmAtPeakHp = 0, newRpmAtPeakHp = 0;
    // Starting and new spec texts.
    std::string oldCapacity, newCapacity, oldSlip, newSlip, oldDiameter, newDiameter, oldTraction,
        newTraction, oldGrowth, newGrowth;
    int oldConstruction = 0, newConstruction = 0;
    std::string oldLaunchDevice; // Transmission spec 0 as it was
    bool clutchSwitched = false; // the checks put a small clutch on the program's estimate
    bool dragSlick = false;      // the tires are drag slicks now

    int passes = 0;
    std::string note; // the search's note ("This is closest match obtained after 100 passes.  ")
};

// The exact texts of the search.
inline constexpr const char* kMorePassesNote = "This is closest match obtained after 100 passes.  ";
inline constexpr const char* kAccuracyTitle = "Found a 1% Match";
inline constexpr const char* kAccuracyQuestion = "Found a combination within 1%.  Do you want more accuracy?";
std::string zeroRatioText(int gear);
std::string zeroShiftRpmText();
std::string stallTooHighText(double stallRpm, double lowestShiftRpm);
std::string hardTimeText();

// The limit a spec the search adjusts was pushed against.
enum class Limit { Min, Max };

class MatchSearch {
public:
    // Shows the results screen for a finished search: true keeps the new specs, false restores the old.
    using Chooser = std::function<bool(const MatchReport&)>;

    // Prepares the search over the specs and the curve table (they are changed in place). Run, ZeroRatio
    // or Stopped; the prompter shows the stop messages.
    MatchState start(spec::SpecTable& specs, spec::PowerCurveTable& table, base::Prompter& prompter);

    // Digests the run just made with the specs as they stand and changes specs for the next one. stopped:
    // the user cancelled; clutchSwitched: the run's checks put the clutch on the estimate.
    MatchState next(const sim::RunResult& run, bool stopped, bool clutchSwitched, spec::SpecTable& specs,
                    spec::PowerCurveTable& table, base::Prompter& prompter, const Chooser& choose);

    int pass() const { return m_pass; }
    const MatchReport& report() const { return m_report; }
    // The accuracy level (1, then .2 after the user asks for more, .067 in the last stage).
    double accuracy() const { return m_level; }
    bool marked(const std::string& name, Limit limit) const { return m_marks.count({name, limit}) != 0; }

private:
    enum class Act { None, Run, Finish };
    Act ladder(spec::SpecTable& specs, spec::PowerCurveTable& table, base::Prompter& prompter);
    // The ladder's steps, in the order it takes them.
    void placePeak(const spec::SpecTable& specs, const spec::PowerCurveTable& table);
    Act tractionStep(spec::SpecTable& specs, double tol, bool& tighten);
    Act converterAndTireStep(spec::SpecTable& specs, double tol, bool& tighten);
    Act nextTolerance(base::Prompter& prompter);
    void hpStep(double e, spec::SpecTable& specs, spec::PowerCurveTable& table);
    void keepPeaksConsistent(spec::SpecTable& specs);
    void writeEstimate(double hp, double rpm, bool writeRpms, spec::SpecTable& specs,
                       spec::PowerCurveTable& table);
    // Writes value with the pattern, clamps it into [lo, hi] and marks the bound it hit.
    void writeBounded(spec::SpecTable& specs, spec::CellRef cell, double value, const char* pattern,
                      double lo, double hi, const std::string& name);
    bool hasMark(const std::string& name) const {
        return marked(name, Limit::Min) || marked(name, Limit::Max);
    }
    void unmark(const std::string& name) {
        m_marks.erase({name, Limit::Min});
        m_marks.erase({name, Limit::Max});
    }
    MatchState finish(spec::SpecTable& specs, const spec::PowerCurveTable& table, const Chooser& choose);

    // Tolerance stages within a pass: 3, 2, 1 at level 1; .6, .2 at the finer levels.
    double tolerance() const;

    int m_pass = 0;
    double m_level = 1;
    int m_stage = 0; // 0 = 3·L at the start of a pass; then 2, 1 (level 1) or .2 (finer)
    double m_tolerance = 3;
    bool m_giveUp = false;
    std::set<std::pair<std::string, Limit>> m_marks;

    bool m_converter = false;
    EngineMode m_mode = EngineMode::PeakHpOnly;
    bool m_otherKnown = false;
    MatchEntries m_in;
    int m_gear = 1;
    double m_gearRatio = 0; // ratio of the entered finish gear
    double m_displacement = 0;

    double m_requiredRpm = 0; // R
    double m_peakTarget = 0;  // P
    double m_peakTarget2 = 0; // P2
    double m_hp = 0;          // H
    double m_hpFromSpeed = 0; // Hw
    std::optional<std::string> m_tractionEstimate;
    bool m_peakMoved = false;

    // Errors and figures of the last run.
    double m_e60 = 0, m_eMph = 0, m_eLaunch = 0, m_eOther = 0, m_eRpm = 0;
    double m_runMph = 0, m_runEngineRpm = 0, m_runDeviceRpm = 0;

    MatchReport m_report;
};

// The matched specs as the vehicle races: its own race length and shift RPMs back in place of the ones the
// search set (the distance entered, no shift from the finish gear on). The rest stays as matched.
spec::SpecTable ownRaceSpecs(const spec::SpecTable& matched, const spec::SpecTable& own);

// The power curve as the search reads it: built from the specs without a weather correction.
sim::PowerCurveBuild matchCurve(const spec::SpecTable& specs, const spec::PowerCurveTable& table);

} // namespace lw::predict
