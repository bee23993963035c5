/*
 * Resolves the user and example engine folders under the program folder, lists their files, and
 * sends Save Engine, Save Engine As and opening through the shared vehicle-file reader and writer
 * with the engine file kind. Save Engine writes under the current engine name and falls back to
 * NeedsSaveAs when that name is untitled or unusable. Save Engine As checks the beginner level
 * before anything else, creates the folder, writes, and only then adopts the name. Picking an
 * example is two steps in order: openEngine reads the file, then linkExampleEngine rewrites the
 * method specs so they point at that example.
 */
#include "app/engine_files.h"

#include <algorithm>
#include <system_error>

#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/logical_path.h"
#include "base/prompter.h"
#include "base/text_number.h"
#include "files/file_paths.h"
#include "files/name_rule.h"
#include "files/vehicle_file.h"
#include "spec/catalogue.h"
#include "spec/menu_rules.h"

namespace lw::app {

std::filesystem::path engineFolderPath(const app::Session& session, EngineFolder folder) {
    // EngineFolder::Examples selects XENGINE and every other value selects ENGINE.
    return base::resolve(session.programFolder, folder == EngineFolder::Examples ? "\\XENGINE" : "\\ENGINE");
}

std::vector<std::string> listEngineFiles(const app::Session& session, EngineFolder folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code overload, a missing or unreadable folder gives an empty loop instead of
    // throwing, so the result is an empty list.
    for (const auto& e : std::filesystem::directory_iterator(engineFolderPath(session, folder), ec)) {
        // Subfolders are skipped, and an entry whose status cannot be read is treated as not a
        // regular file.
        if (e.is_regular_file(ec)) names.push_back(e.path().filename().string());
    }
    // Names are compared by their toUpper forms, so "alpha" sorts before "Beta", which a raw byte
    // comparison would reverse.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return base::toUpper(a) < base::toUpper(b); });
    return names;
}

bool usableEngineName(const std::string& name) {
    // The silent name rule must leave the name unchanged, so a name that the rule would rewrite is
    // rejected rather than quietly altered. An empty name is rejected before the rule runs.
    return !name.empty() && files::applyNameRuleSilent(name) == name && files::isSafeFileName(name);
}

bool refuseSaveAtBeginnerLevel(app::Session& session, base::Prompter& prompter) {
    if (!session.beginnerLevel) return false;
    // Outside beginner level nothing is shown and callers go on; at beginner level the caller
    // stops on true.
    prompter.ask(spec::beginnerHelpPrompt(kBeginnerSaveRefusal));
    return true;
}

EngineSaveOutcome saveEngine(app::Session& session, base::Prompter& prompter) {
    const std::string& name = session.current.engineFile;
    if (base::equalsIgnoreCase(name, "UNTITLED") || name.empty() || !usableEngineName(name)) {
        // The beginner check runs only on this branch, so a current name that is already usable is
        // saved even at beginner level.
        if (refuseSaveAtBeginnerLevel(session, prompter)) return EngineSaveOutcome::Refused;
        return EngineSaveOutcome::NeedsSaveAs;
    }
    const auto r = app::saveVehicleFile(session, prompter, files::FileKind::Engine, app::SaveMode::SameName);
    return r.ok ? EngineSaveOutcome::Saved : EngineSaveOutcome::Failed;
}

EngineSaveOutcome saveEngineAs(app::Session& session, base::Prompter& prompter, const std::string& name) {
    // The refusal comes before the name check, so at beginner level even an unusable name gets the
    // refusal message and not the name box.
    if (refuseSaveAtBeginnerLevel(session, prompter)) return EngineSaveOutcome::Refused;
    if (!usableEngineName(name)) return EngineSaveOutcome::NeedsSaveAs;
    const std::filesystem::path folder = engineFolderPath(session, EngineFolder::Saved);
    std::error_code ec;
    // Errors are ignored here, and the write that follows decides the outcome.
    std::filesystem::create_directories(folder, ec);
    const auto r = app::saveVehicleFile(session, prompter, files::FileKind::Engine, app::SaveMode::ChosenName,
                                        folder / name);
    if (!r.ok) return EngineSaveOutcome::Failed;
    // The name is adopted only after a successful write, so a failed save keeps the previous
    // engine name.
    session.current.engineFile = name;
    return EngineSaveOutcome::Saved;
}

bool openEngine(app::Session& session, base::Prompter& prompter, EngineFolder folder,
                const std::string& name) {
    // The name is checked before it is joined to the folder, so an unusable name never reaches the
    // file system.
    if (!usableEngineName(name)) {
        prompter.message(std::string(files::kNotLaunchwiseFileText));
        return false;
    }
    return app::readVehicleFile(session, prompter, files::FileKind::Engine, app::ReadMode::ChosenFile,
                                engineFolderPath(session, folder) / name);
}

void linkExampleEngine(app::Session& session, const std::string& name) {
    // The example's own method: a file saved as a named example keeps the method it was linked with.
    double own = session.specs.value(spec::kEngineMethod);
    // When an example is already linked, its stored method is kept, so relinking from one example
    // to another does not record the "4" set below as the example's method.
    if (!session.specs.get(spec::kEngineExampleName).empty())
        own = session.specs.value(spec::kEngineExampleMethod);
    // Values outside 0 to 2 become 2. For example, a method of 4 with no linked example stores 2.
    if (own < 0 || own > 2) own = 2;
    session.specs.set(spec::kEngineExampleName, name);
    session.specs.set(spec::kEngineExampleMethod, base::plain(own));
    // The method now reads 4, and the previous method survives only in kEngineExampleMethod.
    session.specs.set(spec::kEngineMethod, "4");
}

bool pickExampleEngine(app::Session& session, base::Prompter& prompter, const std::string& name) {
    // The link is made only after a successful read, so a failed open leaves the specs unlinked.
    if (!openEngine(session, prompter, EngineFolder::Examples, name)) return false;
    linkExampleEngine(session, name);
    return true;
}

} // namespace lw::app
