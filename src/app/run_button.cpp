/*
 * Thin entry points over the driver: the two run functions differ only in the options they hand to
 * calculatePerformance, and the two text functions format the run last published in s.calc.
 */
#include "app/run_button.h"

#include "app/session.h"
#include "base/prompter.h"
#include "results/results_view.h"
#include "results/time_slip.h"

namespace lw::app {

app::CalcOutcome runStandardCalculation(Session& session, base::Prompter& prompter) {
    app::CalcOptions options; // a standard run: no match search, chain or prediction
    return app::calculatePerformance(session, prompter, options);
}

app::CalcOutcome runUnattendedCalculation(Session& session, base::Prompter& prompter) {
    app::CalcOptions options;
    options.unattended = true;
    options.writeHistory = false;
    return app::calculatePerformance(session, prompter, options);
}

std::string timeSlipText(const Session& s) {
    const std::string name =
        s.current.displayName.empty() ? s.current.vehiclePath.filename().string() : s.current.displayName;
    return results::timeSlipText(name, s.calc.last, s.calc.weather, s.specs);
}

std::string runTableText(const Session& s) {
    return results::runTableText(s.calc.last, results::raceLengthCode(s.specs));
}

} // namespace lw::app
