/*
 * Runs one dial-in or throttle-stop prediction from the spec table's prediction menu.
 * runPrediction first calls inputProblem, which walks the entered specs in order and returns the
 * first message. It then hands off to dialIn or throttleStop. Both call the caller's ColumnRunner
 * to simulate the current vehicle in each column's weather, and both use checkPreviousRun to
 * compare Run 1's simulated ET with the typed one. That check may also flip the conditions menu's
 * race length. Every message or question also lands in the outcome's lastMessage, and a failed or
 * cancelled run sets runFailed without a message.
 */
#include "predict/prediction_run.h"

#include <cmath>

#include "base/text_number.h"
#include "predict/dialin_prediction.h"
#include "predict/throttle_stop_prediction.h"

namespace lw::predict {

namespace {

using base::kCr;

// Index of the race-length spec in the conditions menu, not in the prediction menu.
constexpr int kRaceLengthSpec = 7; // conditions menu: 0 quarter mile, 1 eighth mile
constexpr int kQuarterMile = 0;
constexpr int kEighthMile = 1;

// Picks the column heading used in messages; the factor spec and specs outside any column get
// fixed captions, and dial-in has only one previous-run column.
std::string columnCaption(PredictionKind kind, int s) {
    const auto column = columnOf(s);
    if (!column || s == specs::kFactor) {
        if (s == specs::kFactor)
            return kind == PredictionKind::ThrottleStop ? "Previous Run, Run 1" : "Previous Run";
        return "General Specs and Comments";
    }
    if (*column == Column::Predicted) return "Predicted Run";
    if (kind == PredictionKind::DialIn) return "Previous Run";
    return *column == Column::Run1 ? "Previous Run, Run 1" : "Previous Run, Run 2";
}

// A spec the screen leaves enabled for an entry.
bool enabled(const spec::SpecTable& t, int menu, PredictionKind kind, int s) {
    // An unreadable weather method becomes -1, and columnCaptions then decides which weather
    // fields it enables.
    const int method = base::wholeNumber(t.value(menu, specs::kWeatherMethod)).value_or(-1);
    const ColumnCaptions c = columnCaptions(method);
    if (kind == PredictionKind::DialIn && throttleStopOnly(s)) return false;
    // Specs 0, 9 and 20 are the same field in each of the three columns, as are 3/12/23 and
    // 4/13/24 below.
    if (s == 0 || s == 9 || s == 20) return c.barometerEnabled;
    if (s == 3 || s == 12 || s == 23) return c.elevationEnabled;
    // Spec 4 (or 13, 24) counts only while the spec right after it is above zero.
    if (s == 4 || s == 13 || s == 24) return t.value(menu, s + 1) > 0;
    if (s == specs::kPredictedSixtyFt) return t.value(menu, specs::kSixtyFtChoice) >= 1;
    return true;
}

// Specs that may be left empty or zero without stopping the prediction; every other non-list spec
// must be nonzero.
bool mayBeZero(int s) {
    return s == 2 || s == 11 || s == 22 || s == 3 || s == 12 || s == 23 || s == 26;
}

std::string fallbackCaption(int s) {
    return "Spec " + std::to_string(s);
}

// The reason a given entry lies outside what its field takes: a list choice its list does not have, or a
// number outside the help file's limits. Nothing when it is within them or nothing is known to hold it to.
std::optional<std::string> outsideLimits(const PredictionRequest& r, int s, const std::string& cell) {
    // Empty cells and specs outside the table are never flagged here; emptiness is inputProblem's
    // concern.
    if (cell.empty() || s < 0 || s >= specs::kCount) return std::nullopt;
    if (isPredictionList(s)) {
        const int items = r.listItems[static_cast<size_t>(s)];
        const auto index = base::wholeNumber(base::val(cell));
        // A list accepts -1 through items - 1, and a list whose item count is 0 accepts anything;
        // a cell that wholeNumber does not read as a whole number is flagged. With items = 4, the
        // cell "4" gets the message "numbered 0 to 3".
        if (items <= 0 || (index && *index >= -1 && *index < items)) return std::nullopt;
        return " = " + cell + ", which is not one of the list's choices (numbered 0 to " +
               std::to_string(items - 1) + ")";
    }
    // Without screen limits, number specs are not held to any range.
    if (!r.limits) return std::nullopt;
    const spec::SpecMeta& m = r.limits->at(s);
    // A minimum and maximum both of 0 mean the help file gives this spec no limits.
    if (m.minimum == 0 && m.maximum == 0) return std::nullopt;
    const double v = base::val(cell);
    // Integer specs are compared after rounding half up, so with limits 1 to 5 a typed 5.4 passes
    // as 5 but 5.5 fails as 6.
    const double value = m.integer ? base::roundHalfUp(v) : v;
    if (value >= m.minimum && value <= m.maximum) return std::nullopt;
    const std::string maxText =
        m.integer ? base::str(base::Int(static_cast<double>(m.maximum))) : base::str(m.maximum);
    return " = " + cell + ".  Value must be between " + base::str(m.minimum) + " and " + maxText + " ";
}

} // namespace

// Formats with a fixed count of decimals, two or three.
std::string resultText(double value, bool threeDecimals) {
    return base::fmt(value, threeDecimals ? "####.000" : "####.00");
}

// One-run mode shows the typed cell as entered; two-run mode shows the computed factor to three
// decimals, or "na" before one exists.
std::string factorCaption(bool oneRun, const std::string& factorCell, std::optional<double> shown) {
    if (oneRun) return "Current T.Stop Factor = " + factorCell;
    if (shown) return "Current T.Stop Factor = " + base::fmt(*shown, "##.000");
    return "Current T.Stop Factor = na";
}

// Returns only the first problem found, checking specs in ascending order and running each check
// in turn on a spec before moving to the next spec.
std::optional<std::string> inputProblem(const spec::SpecTable& t, const PredictionRequest& r) {
    const int menu = menuOf(r.kind);
    const std::string k(kindName(r.kind));
    // Uses the screen's caption when the request supplies one that is not empty, otherwise "Spec
    // n".
    auto caption = [&](int s) {
        std::string c = r.caption ? r.caption(s) : std::string();
        return c.empty() ? fallbackCaption(s) : c;
    };
    // Dial-in checks specs 0 to 18; throttle stop checks up to 29, starting at 9 in one-run mode
    // so Run 1's column is skipped.
    int first = 0;
    int last = 18;
    if (r.kind == PredictionKind::ThrottleStop) {
        first = r.oneRun ? 9 : 0;
        last = 29;
    }
    const int method = base::wholeNumber(t.value(menu, specs::kWeatherMethod)).value_or(-1);
    for (int s = first; s <= last; ++s) {
        // The result cell is output, and dial-in has no throttle-stop field to check.
        if (s == specs::kResult || (r.kind == PredictionKind::DialIn && s == specs::kThrottleStop)) continue;
        // Disabled fields are never checked, so a hidden elevation or barometer may hold anything.
        if (!enabled(t, menu, r.kind, s)) continue;
        const std::string cell = base::trim(t.get(menu, s));
        const std::string c = columnCaption(r.kind, s);
        if (isPredictionList(s)) {
            if (cell.empty() || base::val(cell) < 0) // "-1" is a list with nothing chosen as well
                return caption(s) + " for " + c + "' must be specified before a " + k +
                       " Prediction can be run.";
        } else if (!mayBeZero(s) && (cell.empty() || base::val(cell) == 0)) {
            // A zero counts as missing, like an empty cell, unless mayBeZero allows it.
            return caption(s) + " for '" + c + "' must be specified before a " + k +
                   " Prediction can be run.";
        }
        // The range check runs after the presence check, so an empty required cell reports "must
        // be specified" instead.
        if (const auto why = outsideLimits(r, s, cell))
            return caption(s) + " for '" + c + "'" + *why + ".  The " + k + " Prediction was not run.";
        // With a dew-point weather method, specs 2/11/22 may not exceed the spec just before them
        // in the same column.
        if (dewPointMethod(method) && (s == 2 || s == 11 || s == 22) &&
            base::val(cell) > t.value(menu, s - 1)) {
            return caption(s) + " for " + c + " must be less than " + caption(s - 1) + " for " + c + kCr +
                   kCr + k + " Prediction is not possible.";
        }
    }
    // The safety margin (both kinds) sits past the columns. (The typed factor is held to its limits where it
    // is typed: two runs give factors outside them, negative ones among them.)
    if (const auto why =
            outsideLimits(r, specs::kSafetyMargin, base::trim(t.get(menu, specs::kSafetyMargin))))
        return caption(specs::kSafetyMargin) + " for '" + columnCaption(r.kind, specs::kSafetyMargin) + "'" +
               *why + ".  The " + k + " Prediction was not run.";
    // One-run throttle stop is exempt from the wind-direction requirement; other runs need a
    // non-empty value of at least 0.
    if (!(r.kind == PredictionKind::ThrottleStop && r.oneRun) &&
        (base::trim(t.get(menu, specs::kWindDirection)).empty() || t.value(menu, specs::kWindDirection) < 0))
        return caption(specs::kWindDirection) + "' must be specified before a " + k +
               " Prediction can be run.";
    return std::nullopt;
}

// Shared by both kinds; it modifies the table only when the racer accepts the race-length
// question.
PreviousRunCheck checkPreviousRun(spec::SpecTable& t, PredictionKind kind, const ColumnRunner& run,
                                  base::Prompter& prompter, std::string& lastMessage) {
    PreviousRunCheck out;
    const int menu = menuOf(kind);
    const double et1 = t.value(menu, specs::kEt);
    bool asked = false;
    double d = 0;
    for (;;) {
        out.run1 = run(Column::Run1);
        if (out.run1.cancelled || out.run1.code < 0) {
            out.runFailed = true;
            return out;
        }
        // d is the fraction by which the simulated ET undercuts the typed one; a typed ET of 0
        // gives d = 0, which always passes. With a typed 6.00 and a simulated 9.50, d = 1 - 9.5/6
        // = -0.583.
        d = et1 == 0 ? 0 : 1 - out.run1.et / et1;
        // The question is asked at most once; after a Yes the loop reruns Run 1 under the new race
        // length and then leaves the loop whatever d is.
        if (std::fabs(d) <= 0.15 || asked) break;
        const int race = base::wholeNumber(t.value(spec::kMenuConditions, kRaceLengthSpec)).value_or(-1);
        const char* other = nullptr;
        int otherIndex = 0;
        // A much slower simulation on a quarter-mile setting suggests eighth-mile ETs were typed,
        // and the reverse holds for eighth to quarter; the example above (d = -0.583 on a quarter
        // mile) asks about eighth miles.
        if (d < -0.1 && race == kQuarterMile) other = "Eighth", otherIndex = kEighthMile;
        if (d > 0.1 && race == kEighthMile) other = "Quarter", otherIndex = kQuarterMile;
        if (!other) break;
        asked = true;
        const std::string text = std::string("Are these ETs for ") + other + " Mile runs?";
        lastMessage = text;
        if (prompter.ask({std::string(other) + " Mile ETs ?", text, base::Buttons::YesNo,
                          base::Icon::Question, 1}) != base::Answer::Yes)
            break;
        // Storing the new race length before the loop repeats is what makes the next Run 1
        // simulate the other distance.
        t.set(spec::kMenuConditions, kRaceLengthSpec, base::plain(static_cast<double>(otherIndex)));
        out.raceLengthChanged = true;
    }
    // Reached with the last d, including when the racer answered No or when the race length fits
    // neither question.
    if (std::fabs(d) > 0.15) {
        std::string text;
        if (kind == PredictionKind::DialIn) {
            text =
                std::string("The ET for the current vehicle specs are over 15% different than what you have "
                            "entered.  This is too different for the most accurate Dial In Prediction.  ") +
                "  Do you want to continue the Dial In Prediction anyway?";
        } else {
            // The texts read as written, though a quicker simulation gives a positive d.
            const char* word = d < 0.15 ? "15% QUICKER" : d > 0.3 ? "30% SLOWER" : nullptr;
            // For throttle stop, d below -0.15 or above 0.3 asks the question; d between 0.15 and
            // 0.3, say 0.2, builds no text, so the prediction goes on without asking.
            if (word)
                text = std::string("The ET for the current vehicle specs are over ") + word +
                       " than the ET you have entered.  This is too different for an accurate Throttle Stop "
                       "Prediction." +
                       "  Do you want to continue the Throttle Stop Prediction anyway?";
        }
        // No text means nothing to confirm, and the check passes.
        if (!text.empty()) {
            lastMessage = text;
            if (prompter.ask({"ET Calculated Very Different Than ET Entered", text, base::Buttons::YesNo,
                              base::Icon::Question, 1}) != base::Answer::Yes)
                return out;
        }
    }
    // go is set only on this path; each earlier return leaves it false.
    out.go = true;
    return out;
}

namespace {

// A sixty-foot choice of 0 means the predicted sixty-foot time is not typed in.
std::optional<double> typedSixty(const spec::SpecTable& t, int menu) {
    if (t.value(menu, specs::kSixtyFtChoice) == 0) return std::nullopt;
    return t.value(menu, specs::kPredictedSixtyFt);
}

void dialIn(spec::SpecTable& t, const PredictionRequest& r, const ColumnRunner& run, base::Prompter& prompter,
            PredictionOutcome& out) {
    const int menu = menuOf(r.kind);
    // Run 1 is simulated inside the check and reused below, so each dial-in simulates exactly two
    // columns.
    const PreviousRunCheck check = checkPreviousRun(t, r.kind, run, prompter, out.lastMessage);
    out.raceLengthChanged = check.raceLengthChanged;
    out.runFailed = check.runFailed;
    if (!check.go) {
        // A No answer stops with its message already shown; a failed run stops silently.
        out.stopped = !check.runFailed;
        return;
    }
    // The predicted column is simulated only after the previous-run check has passed.
    const ColumnRun p = run(Column::Predicted);
    if (p.cancelled || p.code < 0) {
        out.runFailed = true;
        return;
    }
    DialInInputs in;
    in.et1 = t.value(menu, specs::kEt);
    in.sixty1 = t.value(menu, specs::kSixtyFt);
    in.simEt1 = check.run1.et;
    in.simSixty1 = check.run1.sixtyFt;
    in.simEtP = p.et;
    in.simSixtyP = p.sixtyFt;
    in.typedSixtyFt = typedSixty(t, menu);
    in.safetyMargin = t.value(menu, specs::kSafetyMargin);
    // An empty result from dialInFigures is reported as a failed run, not as a stop.
    const auto f = dialInFigures(in);
    if (!f) {
        out.runFailed = true;
        return;
    }
    out.hasResult = true;
    out.value = f->dialIn;
    out.text = resultText(f->dialIn, r.threeDecimals);
}

// Gathers both previous runs from the table, validates them, simulates the columns it needs and
// turns the ratios into a setting.
void throttleStop(spec::SpecTable& t, const PredictionRequest& r, const ColumnRunner& run,
                  base::Prompter& prompter, PredictionOutcome& out) {
    const int menu = menuOf(r.kind);
    ThrottleStopRuns runs;
    runs.oneRun = r.oneRun;
    runs.ts1 = t.value(menu, specs::kThrottleStop);
    // Run 2's fields sit at the same offsets from Run 2's column base as Run 1's fields do from
    // spec 0.
    runs.ts2 = t.value(menu, columnBase(Column::Run2) + specs::kThrottleStop);
    runs.et1 = t.value(menu, specs::kEt);
    runs.et2 = t.value(menu, columnBase(Column::Run2) + specs::kEt);
    runs.sixty1 = t.value(menu, specs::kSixtyFt);
    runs.sixty2 = t.value(menu, columnBase(Column::Run2) + specs::kSixtyFt);
    runs.startTime = t.value(menu, specs::kStartTime);
    runs.typedSixtyFt = typedSixty(t, menu);
    runs.index = t.value(menu, specs::kIndex);
    runs.safetyMargin = t.value(menu, specs::kSafetyMargin);
    runs.typedFactor = t.value(menu, specs::kFactor);
    const std::string title(kindName(r.kind));

    // Shows a warning, records it and marks the outcome stopped; callers return right after
    // calling it.
    auto stop = [&](const std::string& text) {
        out.lastMessage = text;
        prompter.message(text, title, base::Icon::Warning);
        out.stopped = true;
    };
    if (r.oneRun) {
        // One-run mode needs a nonzero typed factor and a nonzero Run 2 ET; Run 1 is never
        // simulated, so simEt1 and simSixty1 stay 0.
        if (runs.typedFactor == 0) return stop(std::string(kNoFactorMessage));
        if (runs.et2 == 0) return stop(std::string(kNoRun2EtMessage));
    } else {
        // Runs the five checks in step order; stop checks end the prediction at once, while
        // questions end it only on an answer other than Yes.
        for (int step = 0; step < kTwoRunChecks; ++step) {
            const auto c = twoRunCheck(runs.ts1, runs.ts2, runs.et1, runs.et2, step);
            if (!c) continue;
            if (!c->question) return stop(c->text);
            out.lastMessage = c->text;
            if (prompter.ask({std::string(kInputsCouldBeBetterTitle), c->text, base::Buttons::YesNo,
                              base::Icon::Question, 1}) != base::Answer::Yes) {
                out.stopped = true;
                return;
            }
        }
        // In two-run mode the previous-run check follows the typed-input checks, so its simulation
        // never runs when a check has already stopped.
        const PreviousRunCheck check = checkPreviousRun(t, r.kind, run, prompter, out.lastMessage);
        out.raceLengthChanged = check.raceLengthChanged;
        out.runFailed = check.runFailed;
        if (!check.go) {
            out.stopped = !check.runFailed;
            return;
        }
        runs.simEt1 = check.run1.et;
        runs.simSixty1 = check.run1.sixtyFt;
    }
    const ColumnRun p = run(Column::Predicted);
    if (p.cancelled || p.code < 0) {
        out.runFailed = true;
        return;
    }
    // Run 2 is simulated in both modes, after the predicted column.
    const ColumnRun r2 = run(Column::Run2);
    if (r2.cancelled || r2.code < 0) {
        out.runFailed = true;
        return;
    }
    runs.simEtP = p.et;
    runs.simSixtyP = p.sixtyFt;
    runs.simEt2 = r2.et;
    runs.simSixty2 = r2.sixtyFt;

    const ThrottleStopRatios ratios = throttleStopRatios(runs);
    // The note is kept even when the prediction later stops.
    out.sixtyFtNote = ratios.note;
    double factor = runs.typedFactor;
    if (!r.oneRun) {
        const double q = weatherOnlyEffect(ratios.r1, ratios.r2);
        // q below kWarnEffect shows the warning, and q below kNoResultEffect also stops; q = 0.03
        // warns and continues.
        if (q < kWarnEffect) {
            const std::string text = smallEffectMessage(q);
            out.lastMessage = text;
            prompter.message(text, title, base::Icon::Warning);
            if (q < kNoResultEffect) {
                out.stopped = true;
                return;
            }
        }
        const auto f = adjustmentFactor(runs.ts1, runs.ts2, ratios.r1, ratios.r2);
        // Equal ratios give no factor, which stops the prediction without a message.
        if (!f) {
            out.stopped = true;
            return;
        }
        factor = *f;
        // Only a two-run prediction reports a factor; one-run mode uses the typed factor and
        // leaves this empty.
        out.factor = factor;
    }
    const auto ts = predictedThrottleStop(runs, ratios, factor);
    // An empty result, for instance when the predicted column has no time after sixty feet to
    // scale, counts as a failed run.
    if (!ts) {
        out.runFailed = true;
        return;
    }
    out.hasResult = true;
    out.value = *ts;
    out.text = resultText(*ts, r.threeDecimals);
    // With one previous run there is no pair of settings to lie between.
    if (!r.oneRun) {
        // The note names the setting cells as typed, and the result in its displayed rounding.
        const std::string note = rangeNote(
            runs.ts1, runs.ts2, *ts, base::trim(out.text), base::trim(t.get(menu, specs::kThrottleStop)),
            base::trim(t.get(menu, columnBase(Column::Run2) + specs::kThrottleStop)));
        if (!note.empty()) {
            out.lastMessage = note;
            prompter.message(note, title, base::Icon::Information);
        }
    }
}

} // namespace

PredictionOutcome runPrediction(spec::SpecTable& t, const PredictionRequest& r, const ColumnRunner& run,
                                base::Prompter& prompter) {
    PredictionOutcome out;
    // Input problems stop the prediction before any simulation runs.
    if (const auto problem = inputProblem(t, r)) {
        out.lastMessage = *problem;
        prompter.message(*problem, std::string(kindName(r.kind)), base::Icon::Warning);
        out.stopped = true;
        return out;
    }
    if (r.kind == PredictionKind::DialIn)
        dialIn(t, r, run, prompter, out);
    else
        throttleStop(t, r, run, prompter, out);
    return out;
}

} // namespace lw::predict
