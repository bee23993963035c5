// One dial-in or throttle-stop prediction: the input check, the runs of the current vehicle in the
// columns' weather (through a column runner the caller supplies, so no session is needed here), the
// previous-run check with its eighth/quarter-mile question, then the dial-in or throttle-stop arithmetic.
// Messages and questions go through the Prompter.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "base/prompter.h"
#include "predict/prediction_menu.h"
#include "sim/run_results.h"
#include "spec/spec_metadata.h"
#include "spec/spec_table.h"

namespace lw::predict {

// What one run in a column's weather hands back.
struct ColumnRun {
    int code = sim::kResultRefused; // below 0: failed
    bool cancelled = false;         // the user stopped it
    double et = 0;                  // the last trace row's time
    double mph = 0;
    double sixtyFt = 0;
};
using ColumnRunner = std::function<ColumnRun(Column)>;

struct PredictionRequest {
    PredictionKind kind = PredictionKind::DialIn;
    bool oneRun = false;        // throttle stop with one previous run and a typed factor
    bool threeDecimals = false; // preference switch 3
    // The caption a spec shows on the screen (weather captions by method); messages name specs by it.
    std::function<std::string(int)> caption;
    // What an entry is held to: the help file's limits of the number specs (none: not held), and the item
    // count of each list spec's list (0: not known).
    std::optional<spec::ScreenMetadata> limits;
    std::array<int, specs::kCount> listItems{};
};

struct PredictionOutcome {
    bool hasResult = false;
    double value = 0;
    std::string text; // the result label: "####.00" or "####.000"
    // An input problem, a No answer or too small an effect of the throttle stops: the prediction stopped
    // with its message (the live weather screen stops refreshing).
    bool stopped = false;
    bool runFailed = false;         // a run failed or was stopped: no result, no message
    std::string lastMessage;        // the text of the last message or question shown
    std::optional<double> factor;   // the throttle-stop factor a two-run prediction found
    std::string sixtyFtNote;        // "60 ft time not used because ..." (empty when it was used)
    bool raceLengthChanged = false; // the eighth/quarter question changed the conditions' race length
};

PredictionOutcome runPrediction(spec::SpecTable& table, const PredictionRequest& request,
                                const ColumnRunner& run, base::Prompter& prompter);

// The input check alone: the first problem's message, or nothing.
std::optional<std::string> inputProblem(const spec::SpecTable& table, const PredictionRequest& request);

// Result label text.
std::string resultText(double value, bool threeDecimals);

// The Options menu's factor item.
std::string factorCaption(bool oneRun, const std::string& factorCell, std::optional<double> shownFactor);

// ---- Pieces shared by both kinds ----

struct PreviousRunCheck {
    bool go = false; // false: stop (silently when runFailed)
    bool runFailed = false;
    bool raceLengthChanged = false;
    ColumnRun run1;
};
// Runs Run 1, compares its ET with the entered one and asks what the difference calls for.
PreviousRunCheck checkPreviousRun(spec::SpecTable& table, PredictionKind kind, const ColumnRunner& run,
                                  base::Prompter& prompter, std::string& lastMessage);

} // namespace lw::predict
