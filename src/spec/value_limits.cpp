#include "spec/value_limits.h"

#include "base/text_number.h"
#include "spec/launch_device.h"
#include "spec/list_file.h"
#include "spec/menu_rules.h"
#include "spec/range_check.h"
#include "spec/spec_metadata.h"

namespace lw::spec {

std::optional<ValueOutsideLimits> firstValueOutsideLimits(const std::filesystem::path& programFolder,
                                                          const SpecTable& specs) {
    const bool converter = converterForMenus(specs);
    // A spec its menu disables or hides takes no entry (a motorcycle's tread width): its cell is not used.
    auto rulesFor = [&](int menu) {
        switch (menu) {
        case kMenuTransmission:
            return transmissionRules(specs);
        case kMenuVehicle:
            return bodyRules(specs);
        case kMenuTires:
            return tiresRules(specs);
        case kMenuDriving:
            return drivingRules(specs, converter);
        default:
            return MenuRules{};
        }
    };
    const ListFileSet listFiles(programFolder);
    for (const HelpFileLayout& layout : helpLayouts()) {
        // The centrifugal set-ups count only for a clutch that uses one.
        if (layout.screen == HelpScreen::CentrifugalClutch &&
            (converter || base::Int(specs.value(kMenuTransmission, 61)) == 0))
            continue;
        const ScreenMetadata meta = readScreenMetadata(programFolder, layout.screen);
        if (!meta.fileRead()) continue; // no limits to hold the values to
        const MenuRules rules = rulesFor(layout.menu);
        for (int s = layout.firstSpec; s <= layout.lastSpec; ++s) {
            const std::string& text = specs.get(layout.menu, s);
            if (base::trim(text).empty()) continue;
            if (!rules.at(s).enabled || !rules.at(s).visible) continue;
            if (listFromClutchArms(layout.menu, s)) continue;
            if (listFiles.has(layout.menu, listFileSpec(layout.menu, s, converter))) continue;
            SpecMeta m = meta.at(s);
            if (layout.menu == kMenuTransmission && !converter)
                if (const auto clutch = clutchMeaning(s)) m = *clutch;
            if (m.minimum == 0 && m.maximum == 0) continue; // a text, or a spec the file gives no limits
            RangeCheckInput in;
            in.boxText = text;
            in.entryText = text;
            in.minimum = m.minimum;
            in.maximum = m.maximum;
            in.integer = m.integer;
            if (checkTextSpec(in).outcome != RangeOutcome::OutOfRange) continue;
            ValueOutsideLimits v;
            v.menu = layout.menu;
            v.spec = s;
            v.name = displayName(meta, s);
            if (layout.menu == kMenuTransmission && !converter && clutchMeaning(s)) v.name = m.name;
            v.text = text;
            v.minimum = m.minimum;
            v.maximum = m.maximum;
            v.integer = m.integer;
            return v;
        }
    }
    return std::nullopt;
}

std::string valueOutsideLimitsText(const ValueOutsideLimits& v) {
    const std::string maxText =
        v.integer ? base::str(base::Int(static_cast<double>(v.maximum))) : base::str(v.maximum);
    return std::string(menuName(v.menu)) + " menu, " + v.name + " (spec " + std::to_string(v.spec) +
           ") = " + base::trim(v.text) + ".  Value must be between " + base::str(v.minimum) + " and " +
           maxText + " .  The run was not made: correct the value in the menu.";
}

} // namespace lw::spec
