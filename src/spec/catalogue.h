// Named cells of the spec table for menus 1 to 6, so that code cites a cell by what it means instead of by
// menu and spec number. Display names come from the help files; these names are for the code only.
#pragma once

#include "spec/spec_table.h"

namespace lw::spec {

// ---- Menu 1 Engine ----
constexpr CellRef kEngineMethod{1,
                                0}; // 0 peak HP, 1 peak torque and HP, 2 full curve, 3 pick, 4 named example
constexpr CellRef kEngineDisplacement{1, 1};
constexpr CellRef kEnginePeakTorque{1, 2};
constexpr CellRef kEngineRpmPeakTorque{1, 3};
constexpr CellRef kEnginePeakHp{1, 4};
constexpr CellRef kEngineRpmPeakHp{1, 5};
constexpr CellRef kEngineRatingStandard{1, 6}; // 0 standard dyno, otherwise SAE
constexpr CellRef kEngineChainValue1{1, 8};
constexpr CellRef kEngineChainValue2{1, 9};
constexpr CellRef kEngineExampleName{1, 13};
constexpr CellRef kEngineExampleMethod{1, 14}; // the example engine's own method, doubles as its link flag
constexpr CellRef kHoodScoopType{1, 15};
constexpr CellRef kHoodScoopValue{1, 16};
constexpr CellRef kEngineInertiaChoice{1, 17};
constexpr CellRef kEngineInertiaValue{1, 18};
constexpr CellRef kThrottleStopCount{1, 19};
constexpr CellRef kCarbFlowCfm{1, 20};
constexpr CellRef kStop1Start{1, 21};
constexpr CellRef kStop1Duration{1, 22};
constexpr CellRef kStop1PercentClosed{1, 23};
constexpr CellRef kStop2Start{1, 24};
constexpr CellRef kStop2Duration{1, 25};
constexpr CellRef kStop2PercentClosed{1, 26};
constexpr CellRef kNitrousSystem{1, 27}; // 0 none, 1 ramped, 2..4 constant stages (stages = value - 1)
constexpr CellRef kNitrousRampStartTime{1, 28};
constexpr CellRef kNitrousRampStartHp{1, 29};
constexpr CellRef kNitrousRampEndTime{1, 30};
constexpr CellRef kNitrousRampEndHp{1, 31};
// Nitrous stage k = 1..3.
constexpr CellRef nitrousStageStart(int k) {
    return CellRef{1, 31 + k};
}
constexpr CellRef nitrousStageHp(int k) {
    return CellRef{1, 34 + k};
}

// ---- Menu 2 Transmission ----
constexpr CellRef kLaunchDevice{2, 0}; // 0..2 clutch, 3..4 converter, 5 named example
constexpr CellRef kClutchType{2, 1};   // 0, 1 constant force; 2 and up centrifugal
constexpr CellRef kClutchDiameter{2, 2};
constexpr CellRef kClutchStaticForce{2, 3};
constexpr CellRef kClutchDiscCount{2, 4};
constexpr CellRef kClutchInsideDiameter{2, 5};
constexpr CellRef kClutchFriction{2, 6};
constexpr CellRef kClutchCentrifugalForce{2, 7};
constexpr CellRef kClutchCentrifugalRpm{2, 8};
// The same cells mean converter specs while the launch device is a converter.
constexpr CellRef kConverterCapacity{2, 5};
constexpr CellRef kConverterTorqueMult{2, 6};
constexpr CellRef kConverterCouplingValue{2, 7};
constexpr CellRef kTransCalculatorSlot{2, 9};
constexpr CellRef kTransmissionChoice{2, 10}; // 0 user-defined, 1 pick, 2 named example
constexpr CellRef kTransmissionLoss{2, 11};   // efficiency (101 - value) percent
// Gear k = 1..6.
constexpr CellRef gearRatio(int k) {
    return CellRef{2, 11 + k};
}
constexpr CellRef kStallOrLockUpRpm{2, 18};
// Converter lock-up of gear g = 2..6.
constexpr CellRef lockUpGear(int g) {
    return CellRef{2, 17 + g};
}
constexpr CellRef kLaunchExampleName{2, 25};
constexpr CellRef kLaunchExampleFlag{2, 26}; // 1 clutch example, 2 converter example
constexpr CellRef kTransExampleName{2, 27};
constexpr CellRef kTransExampleFlag{2, 28};
constexpr CellRef kCentrifugalSetupCount{2, 30}; // set-ups compared, less one
// Centrifugal set-up k = 1..3: its arm choice, its nine values (offset 0..8 from static force) and its
// description.
constexpr CellRef clutchArm(int k) {
    return CellRef{2, 30 + k};
}
constexpr CellRef setupValue(int k, int offset) {
    return CellRef{2, 34 + 9 * (k - 1) + offset};
}
constexpr int kSetupStaticForce = 0;
constexpr int kSetupArmCount = 1;
constexpr int kSetupCounterWeight = 2;
constexpr int kSetupRingHeight = 3;
constexpr int kSetupTestArmCount = 4;
constexpr int kSetupTestRpm = 5;
constexpr int kSetupTestForceArmsOnly = 6;
constexpr int kSetupTestForceWithWeight = 7;
constexpr int kSetupTestWeightAdded = 8;
constexpr CellRef kCentrifugalSetupInUse{2, 61};
constexpr CellRef setupDescription(int k) {
    return CellRef{2, 61 + k};
}
// Static-force calculator input i = 1..5 of set-up k = 1..3.
constexpr CellRef staticForceCalcInput(int k, int i) {
    return CellRef{2, 77 + 7 * (k - 1) + i};
}

// ---- Menu 3 Vehicle (Body/Axle) ----
constexpr CellRef kVehicleWeight{3, 0};
constexpr CellRef kAxleRatio{3, 1};
constexpr CellRef kAxleLocking{3, 2}; // index 0..3: 0, 50, 75, 100 percent
constexpr CellRef kFrontRollStiffness{3, 3};
constexpr CellRef kLayoutChoice{3, 4};  // 3: one wheel per axle
constexpr CellRef kBodyChoice{3, 5};    // 0 user-defined, 1 pick, 2 named example
constexpr CellRef kDrivingWheels{3, 6}; // 0 rear, 1 front, 2 four-wheel, 3 motorcycle
constexpr CellRef kStaticWeightDriving{3, 7};
constexpr CellRef kCgHeight{3, 8};
constexpr CellRef kWheelbase{3, 9};
constexpr CellRef kDrivingTrack{3, 10};
constexpr CellRef kTorqueReactionChoice{3, 11}; // 75 - 25 x index percent
constexpr CellRef kAeroType{3, 12};
constexpr CellRef kFrontalArea{3, 13};
constexpr CellRef kDragCoefficient{3, 14};
constexpr CellRef kFrontLift{3, 15};
constexpr CellRef kRearLift{3, 16};
constexpr CellRef kVehicleHeight{3, 17};
constexpr CellRef kBodyExampleName{3, 19};
constexpr CellRef kBodyExampleFlag{3, 20};

// ---- Menu 4 Wheels/Tires (non-driving 0..2, driving 3..9) ----
constexpr CellRef kNonDrivingTireChoice{4, 0}; // 0 estimate, 1 user, 2 pick, 3 named example
constexpr CellRef kNonDrivingWheelWeight{4, 1};
constexpr CellRef kNonDrivingTireDiameter{4, 2};
constexpr CellRef kDrivingTireChoice{4, 3}; // 0 specs below, 1 pick, 2 named example
constexpr CellRef kDrivingWheelWeight{4, 4};
constexpr CellRef kDrivingTireDiameter{4, 5};
constexpr CellRef kTireConstruction{4, 6}; // 0 bias, 1 radial, 2 DOT, 3 other, 4 slicks
constexpr CellRef kDrivingTireWidth{4, 7};
constexpr CellRef kTractionFactor{4, 8};
constexpr CellRef kTireConstructionValue{4, 9};
constexpr CellRef kNonDrivingTireExampleName{4, 10};
constexpr CellRef kNonDrivingTireExampleFlag{4, 11};
constexpr CellRef kDrivingTireExampleName{4, 12};
constexpr CellRef kDrivingTireExampleFlag{4, 13};

// ---- Menu 5 Driving ----
constexpr CellRef kLaunchMethod{5, 0};
constexpr CellRef kLaunchRpm{5, 1};
constexpr CellRef kMinLaunchRpm{5, 2};
constexpr CellRef kLaunchClutchPercent{5, 3};
constexpr CellRef kLaunchThrottlePercent{5, 4};
constexpr CellRef kLaunchRampTime{5, 5};
constexpr CellRef kLaunchRampChoice{5, 6};  // 0 or less enables the ramps
constexpr CellRef kShiftTimeChoice{5, 7};   // 0.8, 0.4, 0.2, 0 s; 4 per-shift durations
constexpr CellRef kShiftTechnique{5, 8};    // throttle 1 - 0.5 x index
constexpr CellRef kShiftPointsChoice{5, 9}; // 0 program, 1 RPMs, 2 times
// Shift k = 1..5.
constexpr CellRef shiftRpm(int k) {
    return CellRef{5, 9 + k};
}
constexpr CellRef shiftTime(int k) {
    return CellRef{5, 14 + k};
}
constexpr CellRef shiftDuration(int k) {
    return CellRef{5, 19 + k};
}

// ---- Menu 6 Calculate Performance Conditions ----
constexpr CellRef kWeatherMethod{6, 0};
constexpr CellRef kBarometer{6, 1};
constexpr CellRef kAirTemperature{6, 2};
constexpr CellRef kHumidityOrDewPoint{6, 3};
constexpr CellRef kElevationOrAltimeter{6, 4};
constexpr CellRef kWindMph{6, 5};
constexpr CellRef kWindDirection{6, 6};
constexpr CellRef kTrackLength{6, 7};
constexpr CellRef kTractionDropDistance{6, 8}; // the concrete pad length
constexpr CellRef kTrackBump{6, 9};
constexpr CellRef kTrackBumpValue{6, 10};
constexpr CellRef kRolloutMethod{6, 11};
constexpr CellRef kStagingDepth{6, 12};
constexpr CellRef kRolloutInches{6, 13};
constexpr CellRef kTireStagger{6, 14};
constexpr CellRef kResponseTimeChoice{6, 15};
constexpr CellRef kResponseTime{6, 16};
constexpr CellRef kReportType{6, 17};
constexpr CellRef kReport1Quantity{6, 18};
constexpr CellRef kReport1Start{6, 19};
constexpr CellRef kReport1End{6, 20};
constexpr CellRef kReport1Step{6, 21};
constexpr CellRef kReport2Quantity{6, 22};
constexpr CellRef kReport2Start{6, 23};
constexpr CellRef kReport2End{6, 24};
constexpr CellRef kReport2Step{6, 25};
constexpr CellRef kSpecialCalculations{6, 26}; // "0" standard, "1" auto-optimize, "2" chain
constexpr CellRef kSpecialTimer{6, 39};

// ---- Menu 7 Match Vehicle Performance: the real car's figures ----
constexpr CellRef kMatchRaceLength{7, 0}; // 0 quarter mile, 1 eighth mile
constexpr CellRef kMatchStallRpm{7, 1};
constexpr CellRef kMatchSixtyFt{7, 2};
constexpr CellRef kMatchFinishMph{7, 3};
constexpr CellRef kMatchFinishRpm{7, 4};
constexpr CellRef kMatchFinishGear{7, 5};   // gear index, -1 none
constexpr CellRef kMatchOtherRpmKind{7, 6}; // 1 driveshaft, 2 axle, otherwise none
constexpr CellRef kMatchOtherRpm{7, 7};
constexpr CellRef kRowAfterShift{7, 16}; // "Y": the results table starts a new row after each shift

// ---- Menus 8 Throttle Stop and 9 Dial In: a run column's air temperature ----
constexpr CellRef kThrottleStopRun1Temperature{8, 1};
constexpr CellRef kThrottleStopPredictedTemperature{8, 10};
constexpr CellRef kThrottleStopRun2Temperature{8, 21};
constexpr CellRef kDialInRun1Temperature{9, 1};
constexpr CellRef kDialInPredictedTemperature{9, 10};
// A run column of menu 8 or 9 starts at Run 1's, the predicted run's or Run 2's spec; the elevation is its
// fourth figure.
constexpr int kRun1Column = 0;
constexpr int kPredictedColumn = 9;
constexpr int kRun2Column = 20;
constexpr CellRef predictionElevation(int menu, int column) {
    return CellRef{menu, column + 3};
}

} // namespace lw::spec
