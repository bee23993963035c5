/*
 * Builds the list of specs that chain and auto-optimise rows may vary, and turns the chain menu's
 * rows into a ChainDefinition. A row stores its category as a menu number and its spec as an index
 * into that category's slice of the adjustable list, so the same list must be passed to
 * startProblem and to definitionFromMenu. Rows are read from row 0 until the first row without a
 * category or until maxRows. valueCountOf, valueCount and their checks give the number of values a
 * row steps through, keeping incomplete, overflowing and too-large cases apart. The text helpers
 * build the chain screen's caption and messages.
 */
#include "predict/chain_definition.h"

#include <cmath>
#include <functional>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/launch_device.h"
#include "spec/menu_rules.h"
#include "spec/spec_metadata.h"

namespace lw::predict {

namespace {

using base::Int;

// A spec the rules do not mention counts as enabled; a spec they do mention must be both enabled
// and visible.
bool enabledBy(const spec::MenuRules& rules, int s) {
    const auto it = rules.specs.find(s);
    return it == rules.specs.end() || (it->second.enabled && it->second.visible);
}

// Appends specs first to last in order, skipping list specs, disabled specs and unnamed specs.
// When override is given and returns a value, that value replaces the screen's metadata for the
// spec.
void addScreen(std::vector<AdjustableSpec>& out, const spec::ScreenMetadata& meta, int menu, int first,
               int last, const std::function<bool(int)>& enabled,
               const std::function<std::optional<spec::SpecMeta>(int)>& override = {}) {
    for (int s = first; s <= last; ++s) {
        if (spec::isListSpec(menu, s) || !enabled(s)) continue;
        spec::SpecMeta m = meta.at(s);
        if (override)
            if (auto o = override(s)) m = *o;
        const std::string caption = base::trim(m.name);
        if (caption.empty()) continue; // a cell no screen names is not one the user can pick
        out.push_back(AdjustableSpec{menu, s, caption, m.minimum, m.maximum});
    }
}

} // namespace

int maxRows(ChainMode mode) {
    return mode == ChainMode::Chain ? kMaxChainRows : kMaxOptimiseRows;
}

std::vector<AdjustableSpec> adjustableSpecs(const std::filesystem::path& folder, const spec::SpecTable& t) {
    std::vector<AdjustableSpec> out;
    using spec::HelpScreen;
    const auto general = spec::readScreenMetadata(folder, HelpScreen::GeneralEngine);
    // The engine items use fixed captions but take their limits from the general engine help
    // screen.
    auto engineItem = [&](int s, const char* caption) {
        const spec::SpecMeta& m = general.at(s);
        out.push_back(AdjustableSpec{spec::kMenuEngine, s, caption, m.minimum, m.maximum});
    };
    engineItem(1, "Displacement, cid");
    // A method above 2 is looked up again in kEngineExampleMethod. The result then chooses between
    // the scaled peak rows (above 1) and the plain specs 4 and 5.
    double method = t.value(spec::kEngineMethod);
    if (method > 2) method = t.value(spec::kEngineExampleMethod);
    if (method > 1) {
        // The scaled peaks: their limits follow the current curve and are set when the row picks them.
        out.push_back(AdjustableSpec{spec::kMenuEngine, kScaledPeakHpSpec, "Change Peak HP", 0, 0});
        out.push_back(AdjustableSpec{spec::kMenuEngine, kScaledPeakRpmSpec, "Change Peak HP RPM", 0, 0});
    } else {
        engineItem(4, "Peak HP");
        engineItem(5, "Peak HP RPM");
    }

    // Every engine-details spec from 15 to 37 is offered, with no menu rules applied.
    addScreen(out, spec::readScreenMetadata(folder, HelpScreen::EngineDetails), spec::kMenuEngine, 15, 37,
              [](int) { return true; });
    const bool converter = spec::converterForMenus(t);
    const spec::MenuRules trans = spec::transmissionRules(t);
    addScreen(
        out, spec::readScreenMetadata(folder, HelpScreen::Transmission), spec::kMenuTransmission, 0, 19,
        [&](int s) { return enabledBy(trans, s); },
        [converter](int s) -> std::optional<spec::SpecMeta> {
            // Without a torque converter, the clutch meaning of a transmission spec replaces the
            // screen's name and limits whenever clutchMeaning gives one.
            return converter ? std::nullopt : spec::clutchMeaning(s);
        });
    const spec::MenuRules body = spec::bodyRules(t);
    addScreen(out, spec::readScreenMetadata(folder, HelpScreen::Vehicle), spec::kMenuVehicle, 0, 19,
              [&](int s) { return enabledBy(body, s); });
    const spec::MenuRules tires = spec::tiresRules(t);
    addScreen(out, spec::readScreenMetadata(folder, HelpScreen::WheelsTires), spec::kMenuTires, 0, 12,
              [&](int s) { return enabledBy(tires, s); });
    // The converter flag also feeds the driving rules.
    const spec::MenuRules driving = spec::drivingRules(t, converter);
    addScreen(out, spec::readScreenMetadata(folder, HelpScreen::Driving), spec::kMenuDriving, 0, 19,
              [&](int s) { return enabledBy(driving, s); });
    const spec::MenuRules conditions = spec::conditionsRules(t);
    // Conditions metadata comes from its own reader, not from readScreenMetadata.
    addScreen(out, spec::readConditionsMetadata(folder), spec::kMenuConditions, 0, 16,
              [&](int s) { return enabledBy(conditions, s); });
    return out;
}

std::vector<AdjustableSpec> specsOfCategory(const std::vector<AdjustableSpec>& all, int menu) {
    std::vector<AdjustableSpec> out;
    for (const auto& s : all)
        if (s.menu == menu) out.push_back(s);
    return out;
}

// "Gear 1      3.5" gives "Gear 1". Without a run of six blanks, find returns npos and the whole
// text is trimmed.
std::string itemCaption(std::string_view itemText) {
    const size_t gap = itemText.find("      ");
    return base::trim(itemText.substr(0, gap));
}

// The given step's sign is ignored: start 10, end 2, step 4 gives -4. Equal ends give the positive
// size.
double signedStep(double start, double end, double step) {
    const double size = std::fabs(step);
    return end < start ? -size : size;
}

std::optional<double> valueCountOf(double start, double end, double step) {
    const double s = signedStep(start, end, step);
    // A zero step would make the count infinite: such a row is as incomplete as a blank one.
    if (s == 0 || !std::isfinite(start) || !std::isfinite(end) || !std::isfinite(s)) return std::nullopt;
    // end - start overflows for ends near the largest double; the quotient taken apart does not.
    double span = (end - start) / s;
    // For example, with start -1e308, end 1e308 and step 1e300, end - start is infinite, but 1e8 -
    // (-1e8) gives a finite 2e8.
    if (!std::isfinite(span)) span = end / s - start / s;
    // A NaN left after the split quotients makes the row incomplete.
    if (std::isnan(span)) return std::nullopt;
    if (std::isinf(span)) return span; // a step too small for the range: more values than any count
    // span is never negative here. Start 0, end 10, step 3 gives span 3.33, Int(4.32) = 4 and a
    // count of 5, for the values 0, 3, 6, 9 and 12.
    return 1 + Int(0.99 + span);
}

std::optional<int> valueCount(double start, double end, double step) {
    const auto n = valueCountOf(start, end, step);
    // An infinite count, or one above kMaxCountedValues, is rejected here just like an incomplete
    // row; startProblem calls valueCountOf itself to tell the two apart.
    if (!n || *n > kMaxCountedValues) return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<int> valueCount(std::string_view start, std::string_view end, std::string_view step) {
    // A blank field makes the row incomplete before any number is read from it.
    if (base::trim(start).empty() || base::trim(end).empty() || base::trim(step).empty()) return std::nullopt;
    return valueCount(base::val(start), base::val(end), base::val(step));
}

// The start limits come from the spec itself, except in two cases. The scaled engine peaks follow
// the current curve, so peak HP 200 gives 100 to 600. Transmission specs 5 to 7 under a
// centrifugal clutch take fixed limits. The step limits follow the spread: a spread of 500 gives 1
// to 100, and a spread of exactly 1000 falls in that same band.
RowLimits rowLimits(const AdjustableSpec& s, double peakHp, double peakRpm, bool centrifugal) {
    RowLimits l;
    l.startMin = s.minimum;
    l.startMax = s.maximum;
    if (s.menu == spec::kMenuEngine && s.spec == kScaledPeakHpSpec) {
        l.startMin = static_cast<float>(0.5 * peakHp);
        l.startMax = static_cast<float>(3 * peakHp);
    } else if (s.menu == spec::kMenuEngine && s.spec == kScaledPeakRpmSpec) {
        l.startMin = static_cast<float>(0.5 * peakRpm);
        l.startMax = static_cast<float>(2 * peakRpm);
    } else if (centrifugal && s.menu == spec::kMenuTransmission && s.spec >= 5 && s.spec <= 7) {
        // Indexed by spec - 5: spec 5 gives 2 to 20, spec 6 gives 0.05 to 1 and spec 7 gives 0 to
        // 10000.
        static const float kMin[] = {2.0f, 0.05f, 0.0f};
        static const float kMax[] = {20.0f, 1.0f, 10000.0f};
        l.startMin = kMin[s.spec - 5];
        l.startMax = kMax[s.spec - 5];
    }
    const float spread = l.startMax - l.startMin;
    if (spread > 1000) {
        l.stepMin = 10, l.stepMax = 1000;
    } else if (spread > 100) {
        l.stepMin = 1, l.stepMax = 100;
    } else if (spread > 10) {
        l.stepMin = 0.1f, l.stepMax = 10;
    } else {
        l.stepMin = 0.01f, l.stepMax = 1;
    }
    return l;
}

double combinationCount(const ChainDefinition& def) {
    // A definition with no varied spec counts as no combinations, not as one.
    if (def.variables.empty()) return 0;
    double total = 1;
    for (const auto& v : def.variables)
        total *= v.count;
    return total;
}

std::string combinationCaption(ChainMode mode, const std::vector<int>& counts) {
    double product = 1;
    for (int n : counts)
        product *= n;
    // An empty counts list shows 0 rather than the empty product 1.
    if (counts.empty()) product = 0;
    return std::string(mode == ChainMode::Chain ? "Chain Calculations  [" : "Auto-Optimize  [") +
           base::plain(product) + " combinations ]";
}

std::string incompleteRowText(int rowNumber) {
    const std::string n = base::str(static_cast<double>(rowNumber));
    return "Row" + n + " is incomplete.  Calculations can not be done.  Please fill in all specs in Row" + n +
           " to continue.";
}

std::string tooManyValuesText(int rowNumber) {
    const std::string n = base::str(static_cast<double>(rowNumber));
    return "Row" + n + " steps through more than" + base::str(kMaxCountedValues) +
           " values.  Calculations can not be done.  Please make the Step Size in Row" + n + " larger.";
}

namespace {

// The spec a row's list index points at, or nothing.
std::optional<AdjustableSpec> rowSpec(const spec::SpecTable& t, int row,
                                      const std::vector<AdjustableSpec>& adjustable) {
    // A category cell that is not a whole number counts as category 0. The spec cell's number is
    // passed through Int and used as an index into that category's items; an index outside the
    // list gives nothing.
    const int category = base::wholeNumber(t.value(kChainMenu, rowCell(row, kRowCategory))).value_or(0);
    const std::string& cell = t.get(kChainMenu, rowCell(row, kRowSpec));
    if (base::trim(cell).empty()) return std::nullopt;
    const double index = Int(base::val(cell));
    const auto items = specsOfCategory(adjustable, category);
    if (index < 0 || index >= static_cast<double>(items.size())) return std::nullopt;
    return items[static_cast<size_t>(index)];
}

int categoryOf(const spec::SpecTable& t, int row) {
    // Only categories 1 to 6 are accepted. Any other value counts as no category, which ends the
    // row list.
    const double c = Int(t.value(kChainMenu, rowCell(row, kRowCategory)));
    return c >= 1 && c <= 6 ? static_cast<int>(c) : 0;
}

std::optional<int> rowCount(const spec::SpecTable& t, int row) {
    return valueCount(t.get(kChainMenu, rowCell(row, kRowStart)), t.get(kChainMenu, rowCell(row, kRowEnd)),
                      t.get(kChainMenu, rowCell(row, kRowStep)));
}

} // namespace

// Checks the rows in order and returns the first problem found: row 1 has no category, or a row
// steps through too many values, or a row's count is missing or not positive, or its spec index
// points nowhere.
std::optional<std::string> startProblem(const spec::SpecTable& t, ChainMode mode,
                                        const std::vector<AdjustableSpec>& adjustable) {
    if (categoryOf(t, 0) == 0) return std::string(kNoCategoryText);
    for (int r = 0; r < maxRows(mode) && categoryOf(t, r) != 0; ++r) {
        const auto n = rowCount(t, r);
        const auto exact =
            valueCountOf(t.value(kChainMenu, rowCell(r, kRowStart)), t.value(kChainMenu, rowCell(r, kRowEnd)),
                         t.value(kChainMenu, rowCell(r, kRowStep)));
        // The too-many message is used only when valueCount rejected the row and the exact count
        // from the same cells is above the maximum; every other rejection reads as an incomplete
        // row.
        if (!n && exact && *exact > kMaxCountedValues) return tooManyValuesText(r + 1);
        if (!n || *n <= 0 || !rowSpec(t, r, adjustable)) return incompleteRowText(r + 1);
    }
    return std::nullopt;
}

ChainDefinition definitionFromMenu(const spec::SpecTable& t, ChainMode mode,
                                   const std::vector<AdjustableSpec>& adjustable) {
    ChainDefinition def;
    def.mode = mode;
    // Stops at the first row with no category, no valid spec or no positive count, so rows after a
    // broken row are never read; startProblem reports that broken row first.
    for (int r = 0; r < maxRows(mode) && categoryOf(t, r) != 0; ++r) {
        const auto s = rowSpec(t, r, adjustable);
        const auto n = rowCount(t, r);
        if (!s || !n || *n <= 0) break;
        const double start = t.value(kChainMenu, rowCell(r, kRowStart));
        const double end = t.value(kChainMenu, rowCell(r, kRowEnd));
        const double step = t.value(kChainMenu, rowCell(r, kRowStep));
        // The step is stored signed, so the values run toward end: start 10, end 2, step 4 gives a
        // count of 3 and the values 10, 6 and 2.
        def.variables.push_back(
            ChainVariable{s->menu, s->spec, start, signedStep(start, end, step), *n, s->caption});
    }
    if (mode == ChainMode::Optimise) {
        // Criterion and target are read only for auto-optimise. A criterion cell that is not a
        // whole number gives 0.
        def.criterion = base::wholeNumber(t.value(kChainMenu, kCriterionSpec)).value_or(0);
        def.target = t.value(kChainMenu, kTargetSpec);
    }
    return def;
}

// The total is formatted with base::str and placed directly after "requested".
std::string manyConditionsText(double total) {
    return "You have requested" + base::str(total) +
           " condtions to be tried.  Do you really want to do this?";
}

} // namespace lw::predict
