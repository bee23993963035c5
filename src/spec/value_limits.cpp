/*
 * Collects, from the help and list files and each menu's rules, the cells a vehicle's values are
 * checked against, then checks cells against them. The constructor walks the help layouts in order
 * and lets each screen's rules decide which specs take an entry. For each such spec it stores a
 * Held with either a list size or numeric limits, and the conditions screen comes last.
 * firstOutside and check only scan that stored list, so they read no file. The curve check and the
 * refusal text use no held state.
 */
#include "spec/value_limits.h"

#include <algorithm>

#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/example_links.h"
#include "spec/launch_device.h"
#include "spec/list_file.h"
#include "spec/menu_rules.h"
#include "spec/power_curve_editor.h"
#include "spec/range_check.h"
#include "spec/spec_metadata.h"

namespace lw::spec {

namespace {

// The centrifugal clutch screen shows the set-ups it compares; the others' cells are hidden.
MenuRules centrifugalRules(const SpecTable& t) {
    MenuRules r;
    // The count gives the set-ups compared beyond the first. An empty or unreadable cell counts as
    // 0, and clamping keeps 1 to 3 compared. A cell of "1" gives 2, so only set-up 3 (spec 33 and
    // its nine values) is dropped; "7" clamps to 3 and drops none.
    const int compared =
        std::clamp(base::wholeNumber(t.value(spec::kCentrifugalSetupCount)).value_or(0), 0, 2) + 1;
    for (int k = compared + 1; k <= 3; ++k) {
        // One flag of this rule is false, which is enough for hold to skip the spec.
        r.specs[30 + k] = ControlRule{true, false};
        for (int o = 0; o <= 8; ++o)
            r.specs[setupValue(k, o).spec] = ControlRule{true, false};
    }
    return r;
}

// A cell as a message quotes it: a damaged file's 400-digit number is cut short, with its length.
std::string shownText(const std::string& cell) {
    std::string text = base::trim(cell);
    // A 30-character cell prints as its first 20 characters, "...", then "(30 characters)".
    if (text.size() > 24) text = text.substr(0, 20) + "... (" + std::to_string(text.size()) + " characters)";
    return text;
}

} // namespace

ValueLimits::ValueLimits(const std::filesystem::path& programFolder, const SpecTable& specs) {
    const bool converter = converterForMenus(specs);
    const ListFileSet listFiles(programFolder); // one look at the list folder, not one per cell
    auto hold = [&](const HelpFileLayout& layout, const ScreenMetadata& meta, const MenuRules& rules) {
        for (int s = layout.firstSpec; s <= layout.lastSpec; ++s) {
            // A spec its menu disables or hides takes no entry (a motorcycle's tread width): its cell is not
            // used.
            if (!rules.at(s).enabled || !rules.at(s).visible) continue;
            if (listFromClutchArms(layout.menu, s)) continue; // the clutch-arm database's own business
            Held h;
            h.menu = layout.menu;
            h.spec = s;
            h.name = displayName(meta, s);
            const int fileSpec = listFileSpec(layout.menu, s, converter);
            if (isListSpec(layout.menu, s)) {
                // A missing, unreadable or empty list leaves the spec unchecked rather than
                // refusing every value.
                if (!listFiles.has(layout.menu, fileSpec)) continue;
                const auto items = readListFile(programFolder, layout.menu, fileSpec);
                if (!items || items->empty()) continue; // no list to hold the choice to
                h.listItems = static_cast<int>(items->size());
                // The link's value names an example rather than an item, so outside accepts it
                // too.
                if (const ExampleLink* link = linkOfListSpec(layout.menu, s)) h.namedValue = link->namedValue;
                if (h.name.empty()) h.name = "Spec " + std::to_string(s);
                m_held.push_back(std::move(h));
                continue;
            }
            // A number spec with a list file takes its choices from that file, so no numeric
            // limits are held for it.
            if (listFiles.has(layout.menu, fileSpec)) continue;
            SpecMeta m = meta.at(s);
            // Without a converter, a transmission spec with a clutch meaning takes its limits and
            // name from that meaning.
            if (layout.menu == kMenuTransmission && !converter)
                if (const auto clutch = clutchMeaning(s)) {
                    m = *clutch;
                    h.name = m.name;
                }
            if (m.minimum == 0 && m.maximum == 0) continue; // a text, or a spec the file gives no limits
            h.minimum = m.minimum;
            h.maximum = m.maximum;
            h.integer = m.integer;
            m_held.push_back(std::move(h));
        }
    };
    // Layout order, then spec order, fixes the order firstOutside reports in.
    for (const HelpFileLayout& layout : helpLayouts()) {
        // The centrifugal set-ups count only for a clutch that uses one.
        if (layout.screen == HelpScreen::CentrifugalClutch &&
            (converter || base::Int(specs.value(spec::kCentrifugalSetupInUse)) == 0))
            continue;
        const ScreenMetadata meta = readScreenMetadata(programFolder, layout.screen);
        if (!meta.fileRead()) continue; // no limits to hold the values to
        switch (layout.screen) {
        case HelpScreen::GeneralEngine:
        case HelpScreen::EngineDetails:
            hold(layout, meta, engineRules(specs));
            break;
        case HelpScreen::Transmission:
            hold(layout, meta, transmissionRules(specs));
            break;
        case HelpScreen::CentrifugalClutch:
            hold(layout, meta, centrifugalRules(specs));
            break;
        case HelpScreen::Vehicle:
            hold(layout, meta, bodyRules(specs));
            break;
        case HelpScreen::WheelsTires:
            hold(layout, meta, tiresRules(specs));
            break;
        case HelpScreen::Driving:
            hold(layout, meta, drivingRules(specs, converter));
            break;
        }
    }
    const ScreenMetadata conditions = readConditionsMetadata(programFolder);
    if (conditions.fileRead()) {
        // With an odd weather method (1 or 3), spec 3 holds the dew point, so it is dropped from
        // the check; 0 or 2 keep it against the humidity limits.
        MenuRules rules = conditionsRules(specs);
        // One field holds the relative humidity or the dew point; the file's limits are the humidity's.
        if (base::wholeNumber(specs.value(spec::kWeatherMethod)).value_or(0) % 2 != 0)
            rules.specs[3] = ControlRule{false, true};
        hold(conditionsHelpLayout(), conditions, rules);
    }
}

std::optional<ValueOutsideLimits> ValueLimits::outside(const Held& h, const std::string& text) const {
    if (base::trim(text).empty()) return std::nullopt;
    if (h.listItems > 0) {
        // With five items, "4" passes and "5" is refused unless 5 is the link value; -1 means
        // nothing chosen.
        const auto index = base::wholeNumber(base::val(text));
        if (index && (*index == -1 || *index == h.namedValue || (*index >= 0 && *index < h.listItems)))
            return std::nullopt;
    } else {
        RangeCheckInput in;
        in.boxText = text;
        in.entryText = text;
        in.minimum = h.minimum;
        in.maximum = h.maximum;
        in.integer = h.integer;
        // Any outcome other than OutOfRange lets the value through.
        if (checkTextSpec(in).outcome != RangeOutcome::OutOfRange) return std::nullopt;
    }
    ValueOutsideLimits v;
    v.menu = h.menu;
    v.spec = h.spec;
    v.name = h.name;
    v.text = text;
    v.minimum = h.minimum;
    v.maximum = h.maximum;
    v.integer = h.integer;
    v.listItems = h.listItems;
    return v;
}

std::optional<ValueOutsideLimits> ValueLimits::firstOutside(const SpecTable& specs) const {
    // Only the first failing cell is reported.
    for (const Held& h : m_held)
        if (auto v = outside(h, specs.get(h.menu, h.spec))) return v;
    return std::nullopt;
}

std::optional<ValueOutsideLimits> ValueLimits::check(int menu, int spec, const std::string& text) const {
    // A spec that was never held finds no entry and passes.
    for (const Held& h : m_held)
        if (h.menu == menu && h.spec == spec) return outside(h, text);
    return std::nullopt;
}

std::optional<ValueOutsideLimits> firstValueOutsideLimits(const std::filesystem::path& programFolder,
                                                          const SpecTable& specs) {
    // Reads the files on each call, unlike reusing one ValueLimits.
    return ValueLimits(programFolder, specs).firstOutside(specs);
}

std::optional<std::string> curveCellOutsideLimits(const SpecTable& specs, const PowerCurveTable& table) {
    // Under any other engine method the table is not checked.
    if (effectiveEngineMethod(specs) != kMethodFullCurve) return std::nullopt;
    for (int r = 0; r < kCurveRows; ++r)
        for (int c = 0; c < 3; ++c) {
            const std::string text = base::trim(table.cell(r, c));
            if (text.empty()) continue;
            const CellLimits& l = cellLimits(c);
            const double v = base::val(text);
            // Both limits are inclusive; rows are reported counting from 1.
            if (v >= l.minimum && v <= l.maximum) continue;
            return "Engine menu, Power Curve row " + std::to_string(r + 1) + ", " + l.name + " = " +
                   shownText(text) + ".  This value must be between " + base::str(l.minimum) + " and " +
                   base::str(l.maximum) + " .  The run was not made: correct the value in the menu.";
        }
    return std::nullopt;
}

std::string valueOutsideLimitsText(const ValueOutsideLimits& v) {
    const std::string head = std::string(menuName(v.menu)) + " menu, " + v.name + " (spec " +
                             std::to_string(v.spec) + ") = " + shownText(v.text) + ".  ";
    if (v.listItems > 0)
        return head + "This is not one of the list's choices, which are numbered 0 to " +
               std::to_string(v.listItems - 1) + ".  The run was not made: choose an item in the menu.";
    // An integer spec's maximum goes through base::Int so no fraction prints; the minimum prints
    // as stored.
    const std::string maxText =
        v.integer ? base::str(base::Int(static_cast<double>(v.maximum))) : base::str(v.maximum);
    return head + "Value must be between " + base::str(v.minimum) + " and " + maxText +
           " .  The run was not made: correct the value in the menu.";
}

} // namespace lw::spec
