// The dial-in arithmetic: the real run's time after 60 ft scaled by the simulated change of that time
// between the previous run's weather and the coming one.
#pragma once

#include <optional>

namespace lw::predict {

struct DialInInputs {
    double et1 = 0;    // the previous run's ET
    double sixty1 = 0; // its 60 ft
    double simEt1 = 0; // simulated in its weather
    double simSixty1 = 0;
    double simEtP = 0; // simulated in the coming weather
    double simSixtyP = 0;
    std::optional<double> typedSixtyFt; // the 60 ft the racer expects, when not estimated
    double safetyMargin = 0;
};

struct DialInFigures {
    double predictedSixtyFt = 0;
    double predictedEt = 0;
    double dialIn = 0;
};

// Nothing when the simulated previous run has no time after 60 ft to scale by.
std::optional<DialInFigures> dialInFigures(const DialInInputs& in);

} // namespace lw::predict
