// The example library as the spec menus use it: which category a menu command or list item opens, loading
// a chosen example into the current vehicle (with the engine's file name, comment and the notes), and saving
// the current specs of a group as a new example.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "files/example_library.h"

namespace lw::app {

struct Session;

// The category and group a pick-an-example list item opens; nothing for other items.
std::optional<files::ExampleRequest> pickItemRequest(const Session& session, int menu, int spec, int index);

// Get Example on a menu: the choices to offer (a list question) and the request of each. One choice means
// no question. The Transmission menu offers its four categories, Wheels/Tires the two frames.
struct ExampleChoice {
    std::string text;
    files::ExampleRequest request;
};
struct ExampleChoices {
    std::string title; // of the list question; empty when there is one choice
    std::vector<ExampleChoice> choices;
};
ExampleChoices getExampleChoices(const Session& session, int menu);

// Save Example on a menu: the choices, as for Get Example.
ExampleChoices saveExampleChoices(const Session& session, int menu);

// What Save Example does for a chosen group: save through the compare window, refuse with a message, or
// (a user's centrifugal clutch made in the clutch details) save a racing-clutch file through the save screen.
struct SaveRoute {
    enum Kind { Compare, Refused, RacingClutchFile } kind = Compare;
    std::optional<base::Prompt> notice; // shown first (a refusal, or what will be saved)
};
SaveRoute saveRoute(const Session& session, const files::ExampleRequest& request);

// Readers of the menus' list files and help-file names, as the list lines and compare text need them.
files::ListItems listItemsOf(const Session& session);
files::SpecNameOf specNamesOf(const Session& session);

// Loads example index of the file into the current vehicle, links it, and shows the category's notes.
files::LoadedExample loadExampleIntoSession(Session& session, base::Prompter& prompter,
                                            const files::ExampleFile& file, size_t index,
                                            const files::ExampleRequest& request,
                                            const std::string& listLine);

// Saves the current specs of the group as a new example named name and links them to it.
files::RewriteOutcome saveExampleFromSession(Session& session, base::Prompter& prompter,
                                             const files::ExampleRequest& request, const std::string& name);

} // namespace lw::app
