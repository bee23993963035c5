/*
 * Builds help topics, maps a topic and page to a file name under \LWPHelp\, and turns that file's
 * lines into a caption and a text broken by CR. loadHelpPage ties the steps together: helpPageFile
 * names the file, base::resolve finds it, readLines reads it, and parseHelpPage formats it, with
 * the screen number passed only for spec-menu topics.
 */
#include "spec/help_pages.h"

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "spec/spec_table.h"

namespace lw::spec {

namespace {

// Pages before the common spec-menu pages that come from the menu's own files.
int ownPages(int screen) {
    // Pages 0 through this count, inclusive, come from the menu's own files; later pages come from
    // the common helpi files.
    switch (screen) {
    case 1:
        return 3;
    case 2:
    case 5:
    case 6:
    case 8:
    case 9:
        return 2;
    case 11:
        return 1;
    default:
        return 0;
    }
}

std::string number(int n) {
    return base::plain(static_cast<double>(n));
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
    return s;
}

} // namespace

HelpTopic mainScreenHelp() {
    return {HelpTopic::Kind::MainScreen, 0, 0, 7, {}};
}

HelpTopic specMenuHelp(int screen) {
    // For screen 1, lastPage is 6: pages 0..3 map to HELPI011.TXT..HELPI014.TXT and pages 4..6 to
    // helpi1.txt..helpi3.txt.
    return {HelpTopic::Kind::SpecMenu, screen, 0, ownPages(screen) + 3, {}};
}

HelpTopic numberedHelp(int n) {
    // Topic 550 is shared by the calculation screens; its second page is the data-logger import's.
    return {HelpTopic::Kind::Numbered, 0, n, n == 550 ? 1 : 0, {}};
}

HelpTopic namedHelp(std::string name, int lastPage) {
    HelpTopic t{HelpTopic::Kind::Named, 0, 0, lastPage, {}};
    t.name = std::move(name);
    return t;
}

std::string helpPageFile(const HelpTopic& t, int page) {
    switch (t.kind) {
    case HelpTopic::Kind::Named:
        // A named topic with lastPage 0 has a single file with no page number, for example
        // helpr.txt.
        return t.name + (t.lastPage > 0 ? number(page) : std::string()) + ".txt";
    case HelpTopic::Kind::MainScreen:
        return "helpm" + number(page) + ".txt";
    case HelpTopic::Kind::Numbered:
        // For example, topic 550 page 1 maps to topic550-1.txt.
        return "topic" + number(t.number) + "-" + number(page) + ".txt";
    case HelpTopic::Kind::SpecMenu: {
        const int common = page - ownPages(t.screen);
        if (common >= 1) return "helpi" + number(common) + ".txt";
        // Screens below 10 are padded to two digits, and the own file's digit is page + 1.
        const std::string screen = t.screen < 10 ? "0" + number(t.screen) : number(t.screen);
        return "HELPI" + screen + number(page + 1) + ".TXT";
    }
    }
    return {};
}

HelpPage parseHelpPage(const std::vector<std::string>& lines, int screen) {
    HelpPage page;
    if (lines.empty()) return page;
    const std::string name = screen > 0 ? std::string(spec::menuName(screen)) : std::string();
    page.caption = screen > 0 ? replaceAll(lines[0], "**", name) : lines[0];
    std::string& text = page.text;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // An empty or single-space line becomes a break, an indented line keeps its own line, and
        // any other line is joined to the text before it with a space unless a break came just
        // before.
        if (l.empty() || l == " ") {
            text += '\r';
        } else if (l[0] == ' ') {
            text += l + '\r';
        } else {
            if (!text.empty() && text.back() != '\r') text += ' ';
            text += l;
        }
    }
    // Trailing breaks are trimmed so the text ends on its last real line.
    while (!text.empty() && text.back() == '\r')
        text.pop_back();
    // The caption takes the bare menu name, while the text takes the name followed by " Specs".
    if (screen > 0) text = replaceAll(text, "**", name + " Specs");
    return page;
}

HelpPage loadHelpPage(const std::filesystem::path& programFolder, const HelpTopic& topic, int page) {
    const auto path = base::resolve(programFolder, "\\LWPHelp\\" + helpPageFile(topic, page));
    const auto lines = base::readLines(path);
    // A file that cannot be read gives an empty caption and text.
    if (!lines) return {};
    return parseHelpPage(*lines, topic.kind == HelpTopic::Kind::SpecMenu ? topic.screen : 0);
}

} // namespace lw::spec
