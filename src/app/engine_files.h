// Opening and saving the engine on its own: the user's engines in ENGINE and the example engines in
// XENGINE, both engine-kind files of the vehicle file family. An example engine saved to its own name
// becomes the user's engine in ENGINE; a stored name never leads out of its folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/prompter.h"

namespace lw::app {
struct Session;
}

namespace lw::app {

enum class EngineFolder { Saved, Examples };

std::filesystem::path engineFolderPath(const app::Session& session, EngineFolder folder);

// The files of a folder, sorted ignoring case (nothing when the folder is missing).
std::vector<std::string> listEngineFiles(const app::Session& session, EngineFolder folder);

// A stored engine name that may be joined to its folder: it passes the silent name rule and is one path
// component that is not "." or "..".
bool usableEngineName(const std::string& name);

inline constexpr const char* kBeginnerSaveRefusal =
    "Saving Specs is not available when program is set to Beginner Level mode.";

enum class EngineSaveOutcome {
    Saved,
    NeedsSaveAs, // no usable name of its own: the caller opens the name box
    Refused,     // beginner level; the message was shown
    Failed,      // the file could not be written; the message was shown
};

// Save Engine: to the current engine name in ENGINE (an example's name included).
EngineSaveOutcome saveEngine(app::Session& session, base::Prompter& prompter);

// Save Engine As with a name the name box accepted: writes ENGINE\name and makes it the current engine.
EngineSaveOutcome saveEngineAs(app::Session& session, base::Prompter& prompter, const std::string& name);

// The beginner-level refusal of Save Engine As (and Save Example); true when refused (message shown).
bool refuseSaveAtBeginnerLevel(app::Session& session, base::Prompter& prompter);

// Opens an engine file of the folder into the current specs (engine cells, curve, comment, name).
bool openEngine(app::Session& session, base::Prompter& prompter, EngineFolder folder,
                const std::string& name);

// The method list's "pick an example": opens the example engine and links the specs to it by name, with
// the example's own method. Returns false when the file could not be read.
bool pickExampleEngine(app::Session& session, base::Prompter& prompter, const std::string& name);
// The same link, for an example engine the open screen has just read.
void linkExampleEngine(app::Session& session, const std::string& name);

} // namespace lw::app
