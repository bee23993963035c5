// Driving-tire models: grip (traction coefficient), slick growth and squat, the rolling radius update,
// the tire-factor history and the track effects (traction drop, bump) applied as the car passes.
#pragma once

#include <array>

namespace lw::sim {

// Driving layout, as the Body/Axle menu numbers it (3:6).
enum class Layout { Rear = 0, Front = 1, FourWheel = 2, Motorcycle = 3 };
Layout layoutFromIndex(double index); // anything unknown reads as rear-wheel drive

struct TractionCoefficient {
    double mu = 0;             // before the traction factor
    double nominalRolling = 0; // the nominal rolling-resistance coefficient of the construction
};

// Traction coefficient from construction c (list index + 1), tread value b, weight and peak HP.
TractionCoefficient tractionCoefficient(int construction, double tread, double weightLb, double peakHp,
                                        Layout layout);

// Wheels/Tires inputs of the tire constants.
struct TireInputs {
    int constructionIndex = 0;    // 4:6
    double widthIn = 0;           // 4:7
    double tractionFactorPct = 0; // 4:8
    double growthPct = 0;         // 4:9 (slicks)
    double radiusIn = 0;          // driving tire radius from 4:5 / 2, at least 3
};

struct TireConstants {
    double mu = 0.25;        // traction coefficient after the traction factor
    double muSliding = 0;    // sliding coefficient
    double rollingCoeff = 0; // used by the run: 0.005 + 0.005 mu
    double maxSlip = 0.05;   // maximum slip fraction
    double minTireFactor = 0.95;
    double growthStartRpm = 500000;
    double growthFraction = 0;
    double growthPerRpm = 0;
    double squatPerLb = 0;   // ft of radius per lb of load change
    double staticRadius = 0; // r0, ft
    double lowestRadius = 0;
    double highestRadius = 0;
};

constexpr int kDragSlickIndex = 4;
constexpr double kMinMu = 0.25;

TireConstants tireConstants(const TireInputs& in, double weightLb, double peakHp, Layout layout);

// The non-driving wheel and tire a run uses: the user's specs (4:2 diameter, 4:1 weight), or, when the
// program estimates them (4:0 = 0), sizes that grow with the vehicle weight. The radius is at least 3 in.
struct NonDrivingTire {
    double radiusIn = 0;
    double weightLb = 0;
};
NonDrivingTire nonDrivingTire(bool programEstimates, double diameterIn, double wheelWeightLb,
                              double vehicleWeightLb);

// Rolling radius, updated every 0.05 s of run time.
struct TireRadiusState {
    double radius = 0; // r, ft (use r * r for r^2)
    double displayRadiusIn = 0;
    std::array<double, 2> previous{}; // the two previous effective radii
    bool started = false;
};

TireRadiusState initialTireRadius(const TireConstants& tire);

// deltaLoad: load change for squat (weight transfer); outputRpm: clutch output RPM; tireFactor: tau.
void updateTireRadius(const TireConstants& tire, TireRadiusState& state, double deltaLoad, double outputRpm,
                      double axleRatio, double gearRatio, double tireFactor);

// The last four tire factors; the next step's axle torque is multiplied by their mean.
struct TireFactorHistory {
    std::array<double, 4> values{1, 1, 1, 1};
    void fill(double tau) { values = {tau, tau, tau, tau}; }
    void push(double tau) {
        values[3] = values[2];
        values[2] = values[1];
        values[1] = values[0];
        values[0] = tau;
    }
    double mean() const { return (values[0] + values[1] + values[2] + values[3]) / 4; }
};

// Track conditions along the strip.
struct TrackEffects {
    double tractionDropFt = 0; // 6:8
    double bumpFt = 0;         // 6:10, or beyond the finish when there is no bump
    double bumpStrength = 0;   // 0.25 * 6:9
};

struct TrackState {
    bool tractionDropped = false;
    bool bumpStarted = false;
    double bumpEndFt = 0;
    double bumpForce = 0; // lb, enters the lifts
};

// Builds the track effects from 6:8, 6:9, 6:10 and the race length.
TrackEffects trackEffects(double dropFt, double bumpSpec, double bumpFt, double raceLengthFt);

// Applies the effects for the car at distance x with speed v; scales mu and muSliding on the drop.
void applyTrackEffects(const TrackEffects& track, TrackState& state, double distanceFt, double speedFtS,
                       double weightLb, double& mu, double& muSliding);

} // namespace lw::sim
