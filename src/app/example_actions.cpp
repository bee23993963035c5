/*
 * Maps menu commands and list items to example categories and groups, builds the choice lists for
 * Get Example and Save Example, and decides how a save proceeds. Several answers depend on the
 * current specs: the clutch type picks constant-force or racing clutch files, the converter flag
 * picks converter or clutch, and the tire captions label the two tire frames. listItemsOf and
 * specNamesOf return functions that share heap state, so copies of them reuse what has already
 * been read. Loading and saving wrap the files-level calls, then link the specs, mark them changed
 * and, after a load, show the category's notes.
 */
#include "app/example_actions.h"

#include <map>
#include <memory>

#include "app/engine_files.h"
#include "app/session.h"
#include "base/text_number.h"
#include "files/name_rule.h"
#include "spec/catalogue.h"
#include "spec/launch_device.h"
#include "spec/list_file.h"
#include "spec/menu_rules.h"
#include "spec/spec_metadata.h"

namespace lw::app {

using files::ExampleCategory;
using files::ExampleGroup;
using files::ExampleRequest;

namespace {

// For example, clutch type 2 or higher gives RacingClutch.
ExampleRequest clutchRequest(const Session& s) {
    // Constant-force clutches (types 0 and 1) and centrifugal racing clutches live in separate files.
    return s.specs.value(spec::kClutchType) < 2
               ? ExampleRequest{ExampleCategory::Clutch, ExampleGroup::LaunchDevice}
               : ExampleRequest{ExampleCategory::RacingClutch, ExampleGroup::LaunchDevice};
}

// The tire examples follow the group: the front-tire file holds the columns of the non-driving wheels, the
// rear-tire file those of the driving wheels, whichever end of the car they are on.
ExampleChoices tireChoices(const Session& s) {
    // The first caption labels the non-driving frame and the second labels the driving frame.
    const auto captions = spec::tireFrameCaptions(s.specs);
    return {"Front or Rear",
            {{captions.first, {ExampleCategory::FrontTires, ExampleGroup::NonDrivingTires}},
             {captions.second, {ExampleCategory::RearTires, ExampleGroup::DrivingTires}}}};
}

} // namespace

// Each menu recognises only fixed (spec, index) pairs. For example, Transmission spec 10 index 1
// opens Transmissions, and any other pair gives nothing.
std::optional<ExampleRequest> pickItemRequest(const Session& s, int menu, int spec, int index) {
    switch (menu) {
    case spec::kMenuEngine:
        if (spec == 0 && index == 3) return ExampleRequest{ExampleCategory::Engine, ExampleGroup::Engine};
        break;
    case spec::kMenuTransmission:
        // This item's category follows the current clutch type, not a fixed file.
        if (spec == 0 && index == 2) return clutchRequest(s);
        if (spec == 0 && index == 4)
            return ExampleRequest{ExampleCategory::Converter, ExampleGroup::LaunchDevice};
        if (spec == 10 && index == 1)
            return ExampleRequest{ExampleCategory::Transmission, ExampleGroup::Transmission};
        break;
    case spec::kMenuVehicle:
        if (spec == 5 && index == 1) return ExampleRequest{ExampleCategory::Body, ExampleGroup::Body};
        break;
    case spec::kMenuTires:
        if (spec == 0 && index == 2)
            return ExampleRequest{ExampleCategory::FrontTires, ExampleGroup::NonDrivingTires};
        if (spec == 3 && index == 1)
            return ExampleRequest{ExampleCategory::RearTires, ExampleGroup::DrivingTires};
        break;
    default:
        break;
    }
    return std::nullopt;
}

ExampleChoices getExampleChoices(const Session& s, int menu) {
    switch (menu) {
    case spec::kMenuEngine:
        // Engine and Vehicle each have a single choice with an empty title.
        return {"", {{"", {ExampleCategory::Engine, ExampleGroup::Engine}}}};
    case spec::kMenuTransmission:
        return {
            "Transmission Catagories",
            {{"Clutches (constant force)", {ExampleCategory::Clutch, ExampleGroup::LaunchDevice}},
             {"Torque Converters", {ExampleCategory::Converter, ExampleGroup::LaunchDevice}},
             {"Transmissions", {ExampleCategory::Transmission, ExampleGroup::Transmission}},
             {"Racing Clutches (centrifugal)", {ExampleCategory::RacingClutch, ExampleGroup::LaunchDevice}}}};
    case spec::kMenuVehicle:
        return {"", {{"", {ExampleCategory::Body, ExampleGroup::Body}}}};
    case spec::kMenuTires:
        return tireChoices(s);
    default:
        // An unknown menu gets no choices at all.
        return {};
    }
}

ExampleChoices saveExampleChoices(const Session& s, int menu) {
    // Only Transmission differs from Get Example. It offers just the launch device in use plus
    // Transmissions: with a converter in use the choices are "Torque Converters" and
    // "Transmissions", and with clutch type 3 the "Clutches" choice carries a RacingClutch
    // request.
    if (menu != spec::kMenuTransmission) return getExampleChoices(s, menu);
    const bool converter = spec::converterForMenus(s.specs);
    ExampleRequest device =
        converter ? ExampleRequest{ExampleCategory::Converter, ExampleGroup::LaunchDevice} : clutchRequest(s);
    return {"Transmission Catagories",
            {{converter ? "Torque Converters" : "Clutches", device},
             {"Transmissions", {ExampleCategory::Transmission, ExampleGroup::Transmission}}}};
}

SaveRoute saveRoute(const Session& s, const ExampleRequest& r) {
    SaveRoute route;
    // Launch device "0" refuses any launch-device group save.
    if (r.group == ExampleGroup::LaunchDevice && s.specs.get(spec::kLaunchDevice) == "0") {
        route.kind = SaveRoute::Refused;
        route.notice =
            base::Prompt{"",
                         "Clutch specs are currently being estimated by the program.  These specs can "
                         "not be saved as an example.",
                         base::Buttons::Ok, base::Icon::None, 1};
        return route;
    }
    // Non-driving tire choice "0" refuses the save, and the notice names the frame by its caption.
    if (r.group == ExampleGroup::NonDrivingTires && s.specs.get(spec::kNonDrivingTireChoice) == "0") {
        route.kind = SaveRoute::Refused;
        route.notice = base::Prompt{"",
                                    spec::tireFrameCaptions(s.specs).first +
                                        " are currently being estimated by the program.  These specs can not "
                                        "be saved as an example.",
                                    base::Buttons::Ok, base::Icon::None, 1};
        return route;
    }
    // This applies only with launch device "1". A centrifugal setup in use goes to the
    // racing-clutch file with no notice; otherwise the route stays Compare, with a notice of what
    // will be saved.
    if (r.category == ExampleCategory::RacingClutch && s.specs.get(spec::kLaunchDevice) == "1") {
        if (s.specs.value(spec::kCentrifugalSetupInUse) > 0) {
            route.kind = SaveRoute::RacingClutchFile;
            return route;
        }
        route.notice = base::Prompt{"",
                                    "Because these clutch specs are NOT derived from detailed specs in the "
                                    "'Centrifugal Specs' screen, only the Clutch Specs on this Clutch and "
                                    "Transmission screen will be saved.",
                                    base::Buttons::Ok, base::Icon::None, 1};
    }
    // Any other case is Compare with no notice.
    return route;
}

files::ListItems listItemsOf(const Session& s) {
    // The cache is shared by every copy of the returned function, so each (menu, spec) list file
    // is read at most once per reader. A failed read is cached as an empty list and is not
    // retried.
    auto cache = std::make_shared<std::map<std::pair<int, int>, std::vector<std::string>>>();
    // The converter flag and folder are captured now, so spec changes made later do not reach this
    // reader.
    const bool converter = spec::converterForMenus(s.specs);
    const std::filesystem::path folder = s.programFolder;
    return [cache, converter, folder](int menu, int spec) {
        const auto key = std::make_pair(menu, spec);
        auto it = cache->find(key);
        if (it == cache->end()) {
            auto items = spec::readListFile(folder, menu, spec::listFileSpec(menu, spec, converter));
            it = cache->emplace(key, items.value_or(std::vector<std::string>{})).first;
        }
        return it->second;
    };
}

files::SpecNameOf specNamesOf(const Session& s) {
    // One SpecNames object, built from the program folder, is shared by every copy of the returned
    // function.
    auto names = std::make_shared<spec::SpecNames>(s.programFolder);
    return [names](int menu, int spec) { return (*names)(menu, spec); };
}

files::LoadedExample loadExampleIntoSession(Session& s, base::Prompter& prompter,
                                            const files::ExampleFile& file, size_t index,
                                            const ExampleRequest& request, const std::string& listLine) {
    // The example is written straight into the session's specs and curve table.
    files::LoadedExample loaded = files::loadExample(s.specs, s.curveTable, file, index, request, listLine);
    // With no link name, the function returns before the engine name, the changed flag or the
    // notes are touched.
    if (loaded.linkName.empty()) return loaded;
    if (loaded.engine) {
        // The example's name becomes the engine's file name only when it is a name Save Engine can use; any
        // other name leaves the engine untitled, so Save Engine asks for one.
        const std::string named = files::applyNameRuleSilent(loaded.engineFileName);
        s.current.engineFile = usableEngineName(named) ? named : std::string();
        s.current.engineComment = loaded.engineComment;
    }
    s.specsChanged = true;
    // The notes are shown after every load that reaches this point.
    prompter.message(files::exampleNotes(s.programFolder, request.category), std::string(files::kNotesTitle));
    return loaded;
}

files::RewriteOutcome saveExampleFromSession(Session& s, base::Prompter& prompter, const ExampleRequest& r,
                                             const std::string& name) {
    const files::ExampleFile file = files::readExampleFile(s.programFolder, r.category, nullptr);
    const bool engine = r.category == ExampleCategory::Engine;
    // Trailing spaces are trimmed, and the same trimmed name is used for the stored example and
    // for the link.
    const std::string typed = base::trimRight(name);
    const files::Example e = files::exampleFromSpecs(s.specs, s.curveTable, file, typed, engine);
    const files::RewriteOutcome out = files::addExample(s.programFolder, r.category, e, prompter);
    // Any outcome other than Done returns before linking, so the specs are left as they were.
    if (out != files::RewriteOutcome::Done) return out;
    int method = 0;
    // Only an engine example records a method: the engine method as a whole number, or 2 when
    // wholeNumber gives nothing. Every other category links with 0.
    if (engine) method = base::wholeNumber(s.specs.value(spec::kEngineMethod)).value_or(2);
    files::linkExample(s.specs, r, typed, method, true);
    s.specsChanged = true;
    return out;
}

} // namespace lw::app
