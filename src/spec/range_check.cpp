/*
 * Checks an edited text spec when its box loses the focus, in two steps. checkTextSpec decides the
 * outcome and any prompt without showing anything. resolveRangeCheck turns that outcome and the
 * user's answer into the final text, the refocus flag and any link break. runRangeCheck chains the
 * two through a Prompter and applies the link break to the SpecTable, while rangeInput fills the
 * input from a screen's help-file metadata.
 */
#include "spec/range_check.h"

#include "base/prompter.h"
#include "base/text_number.h"

namespace lw::spec {

RangeCheckInput rangeInput(const ScreenMetadata& meta, int spec, std::string boxText, std::string entryText,
                           bool filling, ExampleLinkState link) {
    const SpecMeta& m = meta.at(spec);
    RangeCheckInput in;
    in.boxText = std::move(boxText);
    in.entryText = std::move(entryText);
    in.name = displayName(meta, spec);
    in.maximum = m.maximum;
    in.minimum = m.minimum;
    in.integer = m.integer;
    in.filling = filling;
    in.link = std::move(link);
    return in;
}

base::Prompt rangeWarningPrompt(const std::string& name, const std::string& text, float minimum,
                                float maximum, bool integer) {
    // An integer spec's maximum carries the ".001" marker, which the user must not see.
    std::string maxText = integer ? base::str(base::Int(static_cast<double>(maximum))) : base::str(maximum);
    base::Prompt p;
    p.title = "Warning";
    p.text =
        name + " = " + text + ".  Value must be between " + base::str(minimum) + " and " + maxText + " .";
    p.buttons = base::Buttons::Ok;
    p.icon = base::Icon::Warning;
    p.defaultButton = 1;
    return p;
}

base::Prompt linkQuestionPrompt(const std::string& exampleName) {
    base::Prompt p;
    p.title = "Change these Example Specs?";
    p.text = std::string("Changing this value means these specs no longer match:") + base::kCr + "    " +
             exampleName + base::kCr + "Change this spec anyway?";
    p.buttons = base::Buttons::YesNo;
    p.icon = base::Icon::None;
    p.defaultButton = 2;
    return p;
}

RangeCheckResult checkTextSpec(const RangeCheckInput& in) {
    RangeCheckResult r;
    r.restoreText = in.entryText;
    // A blank box, or one filled by the program, passes through unchanged, with no rounding and no
    // prompt.
    if (base::trim(in.boxText).empty() || in.filling) {
        r.outcome = RangeOutcome::NotChecked;
        r.text = in.boxText;
        return r;
    }
    double value = base::val(in.boxText);
    // Integer specs are rounded to the nearest whole number before the check, so 2.6 is stored and
    // shown as 3.
    if (in.integer) value = base::Int(value + 0.5);
    r.text = base::plain(value);

    // Limits are single precision, so the entry is compared as one: a typed .05 must pass a minimum of .05.
    const float v = static_cast<float>(value);
    if (!(v <= in.maximum && v >= in.minimum)) {
        r.outcome = RangeOutcome::OutOfRange;
        r.prompt = rangeWarningPrompt(in.name, r.text, in.minimum, in.maximum, in.integer);
        return r;
    }
    // There is no question when the value equals the entry's value (such as "5" retyped as "5.0")
    // or when the group has no active link.
    if (value == base::val(in.entryText) || !in.link.active()) {
        r.outcome = RangeOutcome::Accepted;
        return r;
    }
    r.outcome = RangeOutcome::AskLink;
    r.prompt = linkQuestionPrompt(in.link.name);
    r.linkBreak = linkBreakFor(in.link);
    return r;
}

RangeEffect resolveRangeCheck(const RangeCheckResult& result, base::Answer answer) {
    RangeEffect e;
    // The answer matters only for AskLink: only Yes keeps the new text and carries the link break,
    // and any other answer restores the entry text.
    switch (result.outcome) {
    case RangeOutcome::NotChecked:
    case RangeOutcome::Accepted:
        e.text = result.text;
        break;
    case RangeOutcome::OutOfRange:
        e.text = result.restoreText;
        e.refocus = true;
        break;
    case RangeOutcome::AskLink:
        if (answer == base::Answer::Yes) {
            e.text = result.text;
            e.linkBreak = result.linkBreak;
        } else {
            e.text = result.restoreText;
            e.refocus = true;
        }
        break;
    }
    return e;
}

RangeEffect runRangeCheck(const RangeCheckInput& in, base::Prompter& prompter, SpecTable& table) {
    RangeCheckResult r = checkTextSpec(in);
    // Without a prompt the answer stays Ok, which resolveRangeCheck ignores for those outcomes.
    base::Answer answer = base::Answer::Ok;
    if (r.prompt) answer = prompter.ask(*r.prompt);
    RangeEffect e = resolveRangeCheck(r, answer);
    // The table changes only after a Yes to the link question.
    if (e.linkBreak) applyLinkBreak(table, *e.linkBreak);
    return e;
}

} // namespace lw::spec
