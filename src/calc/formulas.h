// The arithmetic of the spec calculators as plain functions of numbers: what each calculator computes
// from its inputs, with no form, file or screen. An empty optional is a result that cannot be computed.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace lw::calc {

// ---- Body, tire and weight ----

// Final drive ratio by drive kind (list item): 0 pinion/ring teeth (in2, in3), 1 sprocket teeth (in4, in5),
// 3 primary gears times sprockets, any other a primary ratio (in2) times sprockets.
std::optional<double> finalDriveRatio(int drive, double in2, double in3, double in4, double in5);

// Percent of the weight on the rear axle from a total and one axle's weight (rearAxle: that axle is the
// rear).
std::optional<double> rearWeightPercent(double total, double axleWeight, bool rearAxle);

// Frontal area in square feet from width and height in inches.
std::optional<double> frontalAreaSqFt(double widthIn, double heightIn);

struct TireSize {
    std::optional<double> diameterIn;
    std::optional<double> treadWidthIn; // methods 0 and 1 only
};
// method: 0 metric size (width mm, aspect, rim), 1 letter size (letter index 0.., series, rim), 2 radius,
// 3 circumference. letter < 0 means no letter chosen.
TireSize tireSize(int method, double widthMm, int letter, double aspect, double rimIn, double radiusIn,
                  double circumferenceIn);

// Centre-of-gravity height (inches) from weighing with one axle raised. frontWeighed: the axle weights
// given are the front's.
struct CgInputs {
    double wheelbaseIn = 0, totalLb = 0, axleLb = 0;
    bool frontWeighed = true;
    double tireRadiusIn = 0, raiseIn = 0, raisedAxleLb = 0;
};
std::optional<double> cgHeightIn(const CgInputs& in);

// Searches that refine a coefficient: they end within a pass limit, and say why when no value results.
// NoVehicleData: the area, weight, drag coefficient or air the search divides by is not above 0.
enum class SearchEnd { Converged, NoInputs, NoVehicleData, NoConvergence };
struct SearchResult {
    std::optional<double> value;
    SearchEnd end = SearchEnd::NoInputs;
};
constexpr int kSearchPassLimit = 200;

// Drag coefficient. method: list item 0 coast-down, 1 decel in g, 2 aero drag force, 3 aero drag HP,
// 4 total drag force, 5 total drag HP. rollingCoeff k; densityLbFt3 the air density.
struct DragInputs {
    int method = 0;
    double speedMph = 0, measured = 0, secondSpeedMph = 0;
    double frontalAreaSqFt = 0, weightLb = 0, rollingCoeff = 0, densityLbFt3 = 0;
};
SearchResult dragCoefficient(const DragInputs& in);

// Lift coefficient of one axle from the measured force (down force when downForce).
struct LiftInputs {
    double speedMph = 0, forceLb = 0;
    bool downForce = false;
    double frontalAreaSqFt = 0, dragCoeff = 0, densityLbFt3 = 0;
};
SearchResult liftCoefficient(const LiftInputs& in);

// ---- Engine ----

// Peak HP from the trap speed: quarter mile (eighthMile false) or eighth mile, with the converter bonus.
double hpFromTrapSpeed(double mph, bool eighthMile, double weightLb, bool converter);
// Peak HP from displacement, RPM at peak HP and an engine factor.
double hpFromDisplacement(double displacementCi, double rpmAtPeakHp, double engineFactor);

// Rotating inertia (lb ft^2) of the engine: (size, weight) pairs in inches and pounds (the first pair's
// size is a radius, the others diameters), the base of the displacement, scaled by the engine kind and
// the parts' own factor.
double engineInertia(const std::array<std::pair<double, double>, 4>& pairs, double displacementCi,
                     int engineKind, double partsFactor);

std::optional<double> displacementCi(int method, double bore, double stroke, double cylinders, double cc,
                                     double litres);

// Hood-scoop efficiency in percent (before its pattern) and the air density shown with it.
std::optional<double> hoodScoopEfficiency(double speedMph, double scoopInH2O, double densityLbFt3);

// Flow of one carburettor bore (CFM) and the rating of a + b bores.
double boreFlowCfm(double boreIn);
double carbCfm(int countA, double boreA, int countB, double boreB);
// Percent closed of a throttle stop with the two bore kinds opened by the given angles (degrees).
std::optional<double> throttleStopClosedPct(int countA, double boreA, double angleA, int countB, double boreB,
                                            double angleB);

// ---- Weather ----

// The psychrometric table: relative humidity (%) by dry-bulb row (0, 5 .. 40 deg C) and wet-bulb
// depression column (0, 1, 2, 3, 4, 6 .. 20 deg C).
using PsychroTable = std::array<std::array<double, 13>, 9>;
// Relative humidity (whole percent) from dry- and wet-bulb temperatures in deg F; every index is kept
// inside the table.
double psychrometerHumidity(const PsychroTable& table, double dryF, double wetF);

// The dew-point result from a psychrometer humidity (none for a humidity of 0 or less).
std::optional<double> psychrometerDewPoint(double rhPct, double dryF);

} // namespace lw::calc
