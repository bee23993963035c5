// Help screens: which file in \LWPHelp\ holds page p of a help topic, and how a help file becomes a
// window caption and a text (its first line is the caption; the other lines are joined by simple rules).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lw::spec {

struct HelpTopic {
    enum class Kind { MainScreen, SpecMenu, Numbered, Named };
    Kind kind = Kind::MainScreen;
    int screen = 0; // spec-menu topic: the screen number (1..9, 11 for Engine Details)
    int number = 0; // numbered topic: its number (550, 568, ...)
    int lastPage = 0;
    std::string name; // named topic: its files' name ("helpr": helpr.txt; with pages helps0.txt, helps1.txt)
};

HelpTopic mainScreenHelp();
HelpTopic specMenuHelp(int screen);
HelpTopic numberedHelp(int number);
HelpTopic namedHelp(std::string name, int lastPage = 0);

// File name of a page inside \LWPHelp\ (looked up ignoring case).
std::string helpPageFile(const HelpTopic& topic, int page);

struct HelpPage {
    std::string caption;
    std::string text; // CR is the line break
};

// Caption and text of a help file's lines; screen > 0 substitutes "**" with that menu's name.
HelpPage parseHelpPage(const std::vector<std::string>& lines, int screen);

// Page p of a topic from the program folder; a missing file gives an empty page.
HelpPage loadHelpPage(const std::filesystem::path& programFolder, const HelpTopic& topic, int page);

} // namespace lw::spec
