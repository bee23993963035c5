// The engine's weather-corrected torque curve: built from the peak figures or the 14-row table of the
// Engine menu, and evaluated at any RPM on every step of a run (allocation-free), with ram air, nitrous by
// time and the throttle-stop power fraction.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace lw::spec {
class SpecTable;
struct PowerCurveTable;
} // namespace lw::spec

namespace lw::sim {

struct CurvePoint {
    double rpm = 0.0;
    double torque = 0.0; // ft-lb, already multiplied by the correction factor
    bool operator==(const CurvePoint&) const = default;
};

// Time-dependent nitrous. Times are on the run's clock (the entered times minus the timing offset).
struct NitrousSchedule {
    int system = 0; // engine spec 27: 0 none, 1 one ramped stage, 2..4 constant stages (stages = value - 1)
    double rampStart = 0.0, rampStartHp = 0.0, rampEnd = 0.0, rampEndHp = 0.0;
    std::array<double, 3> stageStart{}; // already raised to the previous stage's start when lower
    std::array<double, 3> stageHp{};
    double timeZeroHp = 0.0; // HP of a stage whose entered start time is 0 (folded into the curve), else 0

    // Engine specs 27..37; timingOffset is subtracted from every time.
    static NitrousSchedule fromSpecs(const spec::SpecTable& specs, double timingOffset);
    // HP the nitrous adds t seconds after launch.
    double hpAt(double t) const;
};

// What a caller asks of one evaluation. The default is the bare curve: no limits, ram factor 1, no
// nitrous (what stall scans and program shift points use).
struct EvalOptions {
    double ramFactor = 1.0;
    const NitrousSchedule* nitrous = nullptr; // null: no nitrous
    double timeSinceLaunch = 0.0;
    bool applyLimits = false;  // lower the RPM to the end RPM; and the launch hold below
    bool launchHold = false;   // the program launches the car with a clutch (only with applyLimits)
    double minLaunchRpm = 0.0; // driving spec 2
};

struct EngineOutput {
    double rpm = 0.0;    // the RPM actually used (raised by the launch hold, limited, or RPM(0))
    double torque = 0.0; // ft-lb
    double hp = 0.0;
    bool launchHeld = false; // the launch hold raised the RPM
};

class PowerCurve {
public:
    static constexpr int kMaxPoints = 16; // point 0, up to 14 table rows, the end point

    // Full evaluation (one call per run step). Never allocates.
    EngineOutput evaluate(double rpm, const EvalOptions& options) const;
    // The bare curve's torque: interpolated and weather-corrected, 0 at or beyond the first and last point.
    // Cheap enough to wrap as a callable: [&curve](double rpm) { return curve.torqueAt(rpm); }.
    double torqueAt(double rpm) const;

    // Adds the time-zero nitrous HP to every point (torque-converter cars, before the stall computation).
    void foldTimeZeroNitrous(const NitrousSchedule& nitrous);

    int lastIndex() const { return m_lastPoint; } // N
    const CurvePoint& point(int i) const { return m_points[static_cast<size_t>(i)]; }

    double peakHp = 0.0; // not corrected
    double rpmAtPeakHp = 0.0;
    double peakTorque = 0.0; // not corrected
    double rpmAtPeakTorque = 0.0;
    double lowRpm = 500.0; // below this a converter counts as stalling the engine
    double endRpm = 0.0;   // RPM of point N: the engine's RPM limit
    double middleRpm = 0.0;
    int method = 0; // 0 peak HP only, 1 peak torque and HP, 2 full table

    bool operator==(const PowerCurve&) const = default;

private:
    friend class PowerCurveBuilder;
    std::array<CurvePoint, kMaxPoints> m_points{};
    int m_lastPoint = 0;
    // Points 0..m_rising have strictly rising RPMs (m_rising <= N - 1): torqueAt() finds its segment there
    // by halving; set by the build.
    int m_rising = 0;
};

// A text the build wants written back into the power-curve table (duplicate RPMs move up by one).
struct CurveTableEdit {
    int row = 0;    // 0..13 (letters A..N)
    int column = 0; // spec::PowerCurveTable::Column
    std::string text;
};

struct PowerCurveBuild {
    bool ok = false; // false: "no power curve" (peak figures missing or unusable); curve is then empty
    PowerCurve curve;
    std::string omittedNote; // "ENG PT x OMITTED.  RPM LESS THAN 1/2 IDLE RPM." for the last skipped row
    std::vector<CurveTableEdit> tableEdits;
};

// Builds the curve from engine specs 0..5 and 14 and the table, corrected by the weather.
PowerCurveBuild buildPowerCurve(const spec::SpecTable& specs, const spec::PowerCurveTable& table,
                                double correctionFactor);

// The build's inputs as numbers, for callers that hold no SpecTable (calculators, tests).
struct PeakFigures {
    double displacementCi = 0.0;
    double peakTorque = 0.0;
    double rpmAtPeakTorque = 0.0;
    double peakHp = 0.0;
    double rpmAtPeakHp = 0.0;
};
PowerCurveBuild buildFromPeaks(int method, const PeakFigures& peaks, double correctionFactor);
PowerCurveBuild buildFromTable(const spec::PowerCurveTable& table, double correctionFactor);
// Method chosen by engine specs 0 and 14.
int curveMethod(double spec0, double spec14);

// Applies the build's edits to a table.
void applyTableEdits(spec::PowerCurveTable& table, const std::vector<CurveTableEdit>& edits);

// Fraction of power a throttle stop leaves (may exceed 1 nearly open, negative nearly closed).
// Percent closed is taken within 0..100 and a negative flow rating as 0; no peak HP gives 1.
double throttleStopPowerFraction(double percentClosed, double flowCfm, double peakHp);
// The fraction used during a stop of the given duration: stops shorter than 0.35 s keep full power.
double throttleStopFractionDuring(double durationS, double powerFraction);

// Ram-air gain of a hood scoop: exactly 1 with a scoop value of 0. Speeds in ft/s.
double ramAirFactor(double hoodScoopPct, double speedFtPerS, double headWindFtPerS);

} // namespace lw::sim
