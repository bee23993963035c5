// The check of an edited text spec when its entry box loses the focus, as a pure function: it says what the
// box and cell hold afterwards and which message or question to show, and what each answer does. The
// screen shows the prompt through its Prompter and applies the outcome.
#pragma once

#include <optional>
#include <string>

#include "base/prompter.h"
#include "spec/example_links.h"
#include "spec/spec_metadata.h"

namespace lw::spec {

struct RangeCheckInput {
    std::string boxText;   // text in the box as it loses the focus
    std::string entryText; // text the box held when it got the focus
    std::string name;      // name used in the warning (displayName() of the screen's metadata)
    float maximum = 0.0f;
    float minimum = 0.0f;
    bool integer = false;
    bool filling = false;  // the program is filling the screen
    ExampleLinkState link; // link of the group the spec belongs to (no link when none)
};

RangeCheckInput rangeInput(const ScreenMetadata& meta, int spec, std::string boxText, std::string entryText,
                           bool filling, ExampleLinkState link);

enum class RangeOutcome {
    NotChecked, // empty box or filling: nothing changes
    Accepted,   // text is stored as given in RangeCheckResult::text
    OutOfRange, // show the warning, then put entryText back and refocus the box
    AskLink,    // ask the link question, then apply answerLink()
};

struct RangeCheckResult {
    RangeOutcome outcome = RangeOutcome::NotChecked;
    std::string text; // what the box shows (and the cell stores) right after the check
    std::optional<base::Prompt> prompt;
    std::string restoreText;            // entry value, put back on a warning or on No
    std::optional<LinkBreak> linkBreak; // what Yes does to the table
};

RangeCheckResult checkTextSpec(const RangeCheckInput& in);

// What the screen does after the prompt of a result was answered (or directly, when there is no prompt).
struct RangeEffect {
    std::string text;                   // final box and cell text
    bool refocus = false;               // give the box the focus again
    std::optional<LinkBreak> linkBreak; // apply to the table, then rebuild the link's list
};

RangeEffect resolveRangeCheck(const RangeCheckResult& result, base::Answer answer);

// Runs the check and its prompt, and applies a link break to the table. Returns the final text.
RangeEffect runRangeCheck(const RangeCheckInput& in, base::Prompter& prompter, SpecTable& table);

// Exact texts of the two prompts.
base::Prompt rangeWarningPrompt(const std::string& name, const std::string& text, float minimum,
                                float maximum, bool integer);
base::Prompt linkQuestionPrompt(const std::string& exampleName);

} // namespace lw::spec
