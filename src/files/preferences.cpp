/*
 * Reads and writes the pref file as one value per line, in a fixed order: 2 headings, 40 switches,
 * a spare line, the folder word, the stored data root, the graph colour option, then the 3 by 48
 * colour table row by row. parsePreferences and formatPreferences keep that order in step, and
 * readPreferences and writePreferences wrap them around the file found by preferencesPath. The
 * built-in colour table is computed from each line's number rather than stored.
 */
#include "files/preferences.h"

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "files/config_fields.h"

namespace lw::files {

int defaultLineColour(int line, ColourBackground background) {
    int code = line + 8;
    if (background == kBackgroundBlack) {
        if (code > 15) ++code;
        if (code > 23) ++code;
        if (code >= 32) ++code;
        if (code >= 40) ++code;
        if (code >= 48) ++code;
        if (code >= 56) ++code;
    } else {
        if (code > 14) code += 2;
        if (code > 22) code += 1;
        if (code > 30) code += 2;
        if (code > 38) code += 1;
        if (code > 46) code += 2;
        if (code > 54) code += 1;
        if (code >= 63) code += 2;
    }
    while (code > 15)
        code -= 16;
    return code;
}

ColourTable defaultColourTable() {
    ColourTable t{};
    for (int b = 0; b < kColourBackgrounds; ++b)
        for (int l = 0; l < kColourLines; ++l)
            t[static_cast<size_t>(b)][static_cast<size_t>(l)] =
                defaultLineColour(l + 1, static_cast<ColourBackground>(b));
    return t;
}

int historyLength(const Preferences& prefs) {
    // The switch is clamped to 0..3 before scaling: 7 gives 3, so 100 entries; -1 gives 0, so 25.
    int s = prefs.sw(kSwitchHistoryLength);
    if (s < 0) s = 0;
    if (s > 3) s = 3;
    return 25 * (s + 1);
}

std::filesystem::path dataRootFor(const Preferences& prefs, const std::filesystem::path& programFolder) {
    std::string stored = base::trim(prefs.storedDataRoot);
    // The stored root is trimmed and used only when switch 14 is exactly 1 and something is left
    // after trimming.
    if (prefs.sw(kSwitchAlternateLocation) == 1 && !stored.empty()) return std::filesystem::path(stored);
    return programFolder;
}

int parsePreferences(std::string_view bytes, Preferences& prefs) {
    LineFieldReader r(splitFileLines(bytes));
    for (auto& h : prefs.headings)
        r.text(h);
    for (auto& s : prefs.switches)
        r.integer(s);
    // The line after the switches is read and thrown away; formatPreferences writes "0" in its
    // place so the later fields stay on their lines.
    std::string ignored;
    r.text(ignored);
    r.text(prefs.folderWord);
    // Whatever the file holds, the folder word is reset here.
    prefs.folderWord = "Folder";
    r.text(prefs.storedDataRoot);
    r.integer(prefs.graphColourOption);
    // Colours are read into a copy so that a file ending part-way leaves no half-read table: all
    // 144 values must be present, or the whole table becomes the built-in one.
    ColourTable colours = prefs.colours;
    bool complete = true;
    for (auto& row : colours)
        for (auto& c : row)
            if (r.atEnd())
                complete = false;
            else
                r.integer(c);
    prefs.colours = complete ? colours : defaultColourTable();
    return r.errors();
}

std::string formatPreferences(const Preferences& prefs) {
    LineFieldWriter w;
    for (const auto& h : prefs.headings)
        w.text(h);
    for (int s : prefs.switches)
        w.integer(s);
    w.text("0");
    w.text(prefs.folderWord);
    w.text(prefs.storedDataRoot);
    w.integer(prefs.graphColourOption);
    for (const auto& row : prefs.colours)
        for (int c : row)
            w.integer(c);
    return base::joinCrLf(w.lines());
}

std::filesystem::path preferencesPath(const std::filesystem::path& programFolder) {
    return base::resolve(programFolder, "pref");
}

int readPreferences(const std::filesystem::path& programFolder, Preferences& prefs) {
    auto bytes = base::readBytes(preferencesPath(programFolder));
    // When the file cannot be read, prefs is left as it was and no errors are counted.
    if (!bytes) return 0;
    return parsePreferences(*bytes, prefs);
}

bool writePreferences(const std::filesystem::path& programFolder, const Preferences& prefs,
                      std::string* error) {
    return base::writeFileAtomic(preferencesPath(programFolder), formatPreferences(prefs), error);
}

} // namespace lw::files
