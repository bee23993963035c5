// Calculator 10, the graph set-up: the calculator screen with list 1 the graph type, list 2 the X axis and
// list 3 the 21 channels, several of which may be marked. Make Graph turns the form into a graph set-up.
#pragma once

#include <string>
#include <variant>

#include "calc/calculator.h"
#include "results/graph_model.h"

namespace lw::calc {

inline constexpr int kGraphSetupCalc = 10;
inline constexpr int kGraphTypeList = 1;
inline constexpr int kGraphAxisList = 2;
inline constexpr int kGraphChannelList = 3;

// Start-up: the result is hidden and the channel list takes several marks. A missing or short definition
// file gets the built-in lists, so the graph can always be set up.
void prepareGraphSetup(CalcForm& f);
// Puts a set-up on the form (type, X axis, channel marks) and redoes the description.
void showGraphSetup(CalcForm& f, const results::GraphSetup& s);
// The description and the enabling that follow the choices; run on each recompute.
void describeGraphSetup(CalcForm& f);
// Make Graph: the set-up the form chooses (what the form does not hold is kept from current), or the
// refusal to show.
std::variant<results::GraphSetup, std::string> chosenGraphSetup(const CalcForm& f,
                                                                const results::GraphSetup& current);

// The chain form, after a chain calculation: one list of chain results to graph against the chained spec.
inline constexpr const char* kChainDataCaption = "Chain Data";
// The description's heading over the chosen channels, and the caption of the box that holds it.
inline constexpr const char* kChannelsHeading = "Data Types to Graph (4 max):";
inline constexpr const char* kGraphDescriptionCaption = "What Will Be Graphed";
inline constexpr const char* kChainDataItems[] = {"ET, sec", "MPH", "60 ft, sec", "Special Timer"};
inline constexpr const char* kNoChainDataText = "You must pick a data type to graph.";
// Turns the graph set-up into its chain form with current (0..3) chosen.
void prepareChainGraphSetup(CalcForm& f, int current);
bool isChainGraphSetup(const CalcForm& f);
// Make Graph in the chain form: the chosen item, or the refusal to show.
std::variant<int, std::string> chosenChainData(const CalcForm& f);

} // namespace lw::calc
