/*
 * Judges a finished single run for the results screen. notesInputFor collects the trace pointer,
 * totals and flags from a run result and its specs. judgeNotes then applies up to five rules in a
 * fixed order: converter stall, clutch slip, lowest RPM after launch, and then either tire spin or
 * power held to traction. Each finding goes through one lambda that adds both a summary phrase and
 * a detailed paragraph, so the two stay in the same order. The beginner help state passes through
 * judgeNotes and can become 1 there, unless it is already 2.
 */
#include "results/notes.h"

#include <algorithm>

#include "base/prompter.h"
#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/example_links.h"

namespace lw::results {

using base::Int;
using base::str;

namespace {

// Two CRs end each detailed paragraph and separate the beginner message's parts.
const std::string kParagraphEnd(2, base::kCr);

// Appended to the tire-spin, early-shift and traction-limited paragraphs.
constexpr const char* kTractionAdvice =
    "Performance will improve by increasing Traction Factor, increasing Tread Width or going to a Drag Slick "
    "Construction in the Wheel/Tire specs menu.";

// Trace cells hold text, so every reading goes through base::val.
double cellValue(const sim::RunTrace& t, int row, int col) {
    return base::val(t.cell(row, col));
}

} // namespace

int percentOfRun(double timeS, double etS) {
    // The negated test also catches a NaN ET, which gives 0 like a zero or negative ET.
    if (!(etS > 0)) return 0;
    // Adding 0.5 before taking the whole number rounds the percent: 1.27 s of a 10.00 s run is
    // 12.7, which reads as 13. A value that cannot be made whole reads as 0.
    return base::wholeNumber(0.5 + 100 * timeS / etS).value_or(0);
}

std::optional<double> oneTwoShiftStartS(const sim::RunTrace& trace,
                                        const std::array<double, 8>& shiftDurationS) {
    // lastRow is clamped, so a bad value can never read past the trace table.
    const int last = std::clamp(trace.lastRow, 0, sim::kTraceLastRow);
    for (int r = 0; r <= last; ++r) {
        // An unreadable gear cell counts as gear 0 and never ends the search.
        const int gear = base::wholeNumber(cellValue(trace, r, sim::kColGear)).value_or(0);
        if (gear > 1) {
            // The clamp keeps the index within the 8-slot array, even for a gear above 8. Example:
            // the first row in gear 2 at 1.85 s, row 0 at 0.00 s and a gear-1 shift time of 0.20 s
            // give 1.65 s.
            const int before = std::clamp(gear - 1, 1, 7);
            return cellValue(trace, r, sim::kColTime) - cellValue(trace, 0, sim::kColTime) -
                   shiftDurationS[static_cast<size_t>(before)];
        }
    }
    return std::nullopt;
}

NotesInput notesInputFor(const sim::RunResult& run, const spec::SpecTable& specs, bool beginner,
                         int beginnerHelpState) {
    const sim::RunSummary& s = run.summary;
    NotesInput in;
    in.trace = &run.trace;
    in.etS = s.etS;
    in.totalClutchSlipS = s.totalClutchSlipS;
    in.totalTireSpinS = s.totalTireSpinS;
    in.totalTractionLimitedS = s.totalTractionLimitedS;
    in.packedMinimumRpm = s.packedMinimumRpm();
    in.shiftDurationS = s.shiftDurationS;
    in.torquePeakRpm = s.rpmAtPeakTorque;
    in.converter = s.converter;
    in.beginner = beginner;
    // A beginner is always treated as power-limited, so beginners get the traction-limited rule
    // and never the tire-spin rule.
    in.powerLimited = specs.value(spec::kLaunchMethod) == 0 || beginner;
    in.beginnerHelpState = beginnerHelpState;
    return in;
}

Notes judgeNotes(const NotesInput& in) {
    Notes n;
    n.summary = "Notes Summary:  ";
    n.beginnerHelpState = in.beginnerHelpState;
    // Both RPM rules flag readings below 80 % of the torque-peak RPM and add " Very" below 65 %.
    // With a 5000 RPM peak, 3900 is low and 3200 is very low.
    const double tqPk = in.torquePeakRpm;
    auto add = [&](const std::string& phrase, const std::string& paragraph) {
        n.summary += phrase;
        n.detailed += paragraph + kParagraphEnd;
    };

    // 1. Converter stall.
    if (in.converter && in.trace) {
        // Row 1's engine RPM is taken as the converter's stall speed.
        const double stall = cellValue(*in.trace, 1, sim::kColEngineRpm);
        if (stall < 0.8 * tqPk) {
            const std::string word = stall < 0.65 * tqPk ? " Very" : "";
            add("Conv Stall RPM" + word + " Low,  ",
                "Torque Converter Stall RPM is" + str(stall) +
                    " RPM which is quite low for an engine with a Tq Pk at" + str(tqPk) +
                    " RPM.  Performance would likely improve with a 'looser' (higher Converter Capacity) "
                    "converter.");
        }
    }

    // 2. Clutch slip.
    if (!in.converter) {
        const int p = percentOfRun(in.totalClutchSlipS, in.etS);
        // The percent is stored even when no note results. Above 10 % a note is added, above 25 %
        // it reads " Very", and above 40 % it reads " EXTREMELY" and highlights the panel.
        n.clutchSlipPct = p;
        if (p > 10) {
            std::string word;
            if (p > 40) {
                word = " EXTREMELY";
                n.highlighted = true;
            } else if (p > 25) {
                word = " Very";
            }
            add(word + " High Clutch Slip,  ", "The clutch was slipping for approximately" +
                                                   str(static_cast<double>(p)) + "% of the run, which is" +
                                                   word +
                                                   " high.  You may need higher clutch specs (more torque "
                                                   "holding capability) or better tire "
                                                   "traction.");
        }
    }

    // 3. Lowest engine RPM after launch.
    {
        const double packed = in.packedMinimumRpm;
        // The figure is unpacked from 10000 x (gear + 1) + RPM: 34250 gives Int(3.425) - 1 = gear
        // 2, then Int(0.5 + 34250 - 30000) = 4250 RPM.
        const double gear = Int(packed / 10000) - 1;
        const double rpm = Int(0.5 + packed - 10000 * (gear + 1));
        if (rpm < 0.8 * tqPk) {
            const std::string word = rpm < 0.65 * tqPk ? " Very" : "";
            add("Engine RPM" + word + " Low,  ", "Engine RPM fell to" + str(rpm) + " RPM in Gear #" +
                                                     str(gear) + ", which is" + word +
                                                     " low and potentially hurting performance.");
        }
    }

    // Rules 4 and 5 exclude each other: tire spin when power is not limited, traction-limited time
    // when it is.
    if (!in.powerLimited) {
        // 4. Tire spin.
        const int p = std::min(100, percentOfRun(in.totalTireSpinS, in.etS));
        n.tireSpinPct = p;
        std::optional<double> start;
        // The shift start is looked for only when the tires spun at all.
        if (p > 0 && in.trace) start = oneTwoShiftStartS(*in.trace, in.shiftDurationS);
        // A run that never leaves first gear has no shift to judge.
        if (start && *start < 0.4) {
            // A 1-2 shift under 0.4 s into the run takes the place of the spin-percent note and
            // highlights the panel. A shift at 0.35 s reports that, even with 60 % spin.
            n.earlyShiftStartS = *start;
            n.highlighted = true;
            add("Tire Traction Very Low,  ",
                "The tires were spinning so much the 1-2 shift occured " + base::fmt(*start, "##.00") +
                    " seconds into the run, which is hurting performance.  " + kTractionAdvice);
        } else if (p > 10) {
            std::string word;
            if (p > 25) {
                word = " Very";
                n.highlighted = true;
            }
            add("Tire Spin" + word + " High,  ", "The tires were spinning for" + str(static_cast<double>(p)) +
                                                     "% of the run, which is" + word +
                                                     " high and hurting performance.  " + kTractionAdvice);
        }
    } else {
        // 5. Power limited to what the tires take.
        const int p = std::min(100, percentOfRun(in.totalTractionLimitedS, in.etS));
        n.powerLimitedPct = p;
        if (p > 10) {
            // Only the " Very" case (above 25 %) highlights the panel and can raise the beginner
            // message.
            const std::string word = p > 25 ? " Very" : "";
            if (!word.empty()) {
                n.highlighted = true;
                // A state of 2 means the message was already shown for this run, so it is not set
                // due again.
                if (in.beginner && n.beginnerHelpState != 2) {
                    n.beginnerHelpState = 1;
                    n.beginnerMessage = "Important:  Engine Power is being limited for" +
                                        str(static_cast<double>(p)) +
                                        "% of the run (see % Thrt column at right) because tire traction is" +
                                        word + " Low, producing" + word + " Bad (high) ETs." + kParagraphEnd +
                                        "Increase Tire Traction Factor, specify Drag Slicks, etc in the "
                                        "Wheel/Tire Specs menu to "
                                        "correct this problem.  Also notice the Notes Summary at the top of "
                                        "this screen, click on "
                                        "Notes or Analyze for more information.";
                }
            }
            add("Tire Traction" + word + " Low,  ",
                "Engine Power had to be limited to the tires (to prevent tire spin) for" +
                    str(static_cast<double>(p)) + "% of the run, which is" + word +
                    " high and hurting performance.  " + kTractionAdvice);
        }
    }

    // The caption exists only when some rule added a paragraph. The last phrase's ",  " is
    // dropped: "Notes Summary:  Tire Spin High,  " becomes "Notes Summary:  Tire Spin High.  Click
    // on Notes for more Details."
    if (!n.detailed.empty()) {
        std::string s = n.summary;
        if (s.size() >= 3 && s.compare(s.size() - 3, 3, ",  ") == 0) s.resize(s.size() - 3);
        n.caption = s + ".  Click on Notes for more Details.";
    }
    return n;
}

std::string notesWindowTitle() {
    return std::string(30, ' ') + "Notes on Calculations" + std::string(61, ' ');
}

std::string notesWindowText(const Notes& notes) {
    // A run with no findings gets the fixed no-notes text and no Analyze hint.
    if (notes.detailed.empty()) return kNoNotesText;
    return notes.detailed + kAnalyzeHint;
}

} // namespace lw::results
