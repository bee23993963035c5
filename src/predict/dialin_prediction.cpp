/*
 * Predicts the coming 60 ft, ET and dial-in by carrying the simulated weather change over onto the
 * previous real run.
 */
#include "predict/dialin_prediction.h"

#include <cmath>

namespace lw::predict {

std::optional<DialInFigures> dialInFigures(const DialInInputs& in) {
    const double simAfter60 = in.simEt1 - in.simSixty1;
    // Also rejects NaN, since the comparison is false for it.
    if (!(std::fabs(simAfter60) > 0)) return std::nullopt;
    DialInFigures f;
    f.predictedSixtyFt = in.typedSixtyFt ? *in.typedSixtyFt : in.sixty1 + (in.simSixtyP - in.simSixty1);
    f.predictedEt = f.predictedSixtyFt + (in.et1 - in.sixty1) * (in.simEtP - in.simSixtyP) / simAfter60;
    f.dialIn = f.predictedEt - in.safetyMargin;
    if (!std::isfinite(f.dialIn)) return std::nullopt;
    return f;
}

} // namespace lw::predict
