// A calculator definition file (\CALC\NAME.CLC): the window caption, the result's name and normal limits,
// an optional description box, the result names and one or two groups of number boxes and lists. The
// arithmetic refers to inputs by their number in definition order, so the files must keep that order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lw::calc {

struct InputDef {
    bool list = false;
    std::string caption;
    std::vector<std::string> items; // lists
    double max = 0, min = 0;        // number boxes
};

struct GroupDef {
    std::string caption;
    std::vector<InputDef> inputs;
};

struct CalcDefinition {
    std::string caption;
    std::string resultName; // used in the messages of Use Calc Value
    double normalMax = 0, normalMin = 0;
    bool hasDescription = false;
    std::string descriptionCaption;
    int descriptionLines = 0;
    std::string description;
    std::vector<std::string> resultNames; // 1 to 3
    int lastInput = 0;
    std::vector<GroupDef> groups; // 1 or 2
};

constexpr int kMaxInputs = 10;

// A short or damaged file gives whatever was read before it ended; counts are held to what the screen has.
CalcDefinition parseCalcDefinition(const std::vector<std::string>& lines);

// The file name of calculator n ("finldrve"), empty for a number that is no calculator.
std::string calcFileName(int number);
bool isCalculator(int number);
// A missing file gives an empty definition.
CalcDefinition readCalcDefinition(const std::filesystem::path& programFolder, int number);

} // namespace lw::calc
