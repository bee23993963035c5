#include "app/run_button.h"

#include "app/session.h"
#include "base/prompter.h"
#include "base/text_number.h"

namespace lw::app {

using base::fmt;

namespace {

std::string markName(double ft) {
    if (ft == 60) return "60 ft";
    if (ft == 330) return "330 ft";
    if (ft == 660) return "1/8 mile";
    if (ft == 1000) return "1000 ft";
    if (ft == 1320) return "1/4 mile";
    if (ft == 5280) return "1 mile";
    return fmt(ft, "####0") + " ft";
}

std::string padLeft(const std::string& s, size_t w) {
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}
std::string padRight(const std::string& s, size_t w) {
    return s.size() >= w ? s : s + std::string(w - s.size(), ' ');
}

} // namespace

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
    const sim::RunResult& r = s.calc.last;
    const auto& sum = r.summary;
    const char* tp = sum.extraDecimals ? "##0.000" : "##0.00";
    const char* mp = sum.extraDecimals ? "##0.00" : "##0.0";
    std::string text = "Vehicle:  " + s.current.displayName + "\n\n";
    for (const auto& m : sim::timeSlipMarks(r)) {
        text += "  " + padRight(markName(m.distanceFt), 10) + padLeft(fmt(m.timeS, tp), 8);
        if (m.distanceFt >= 600)
            text += "  @ " + padLeft(fmt(m.distanceFt == sum.raceLengthFt ? sum.mph : m.mph, mp), 6) + " MPH";
        text += "\n";
    }
    text += "\n  " + fmt(sum.weightLb, "####0") + " lbs,  " + fmt(sum.peakHp, "####0") + " HP at " +
            fmt(sum.rpmAtPeakHp, "####0") + " RPM,  " + (sum.converter ? "torque converter" : "clutch") +
            "\n";
    const auto& w = s.calc.weather;
    text += "  Weather: " + s.specs.get(spec::kMenuConditions, 1) + " in Hg,  " +
            s.specs.get(spec::kMenuConditions, 2) + " deg F,  correction factor " +
            fmt(w.correctionFactor, "0.000") + "\n  Density altitude " + fmt(w.densityAltitudeFt, "####0") +
            " ft\n";
    return text;
}

} // namespace lw::app
