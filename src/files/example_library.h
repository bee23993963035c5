// The example library: one plain-text file per category in \LWPExmp\ holding named examples of a group
// of specs (an engine, a clutch, a transmission, a body, a set of tires ...) with a fixed column layout.
// Reading, the list lines the examples window shows, loading an example into the spec table with its link,
// and adding or deleting an example by rewriting the file.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/prompter.h"
#include "spec/power_curve_table.h"
#include "spec/spec_table.h"

namespace lw::files {

enum class ExampleCategory {
    Engine,
    Clutch,
    Converter,
    RacingClutch,
    Transmission,
    Body,
    FrontTires,
    RearTires
};

// The spec group an example goes into (the example links of the spec table).
enum class ExampleGroup { Engine, LaunchDevice, Transmission, Body, NonDrivingTires, DrivingTires };

struct CategoryInfo {
    ExampleCategory category;
    std::string_view file;     // under \LWPExmp\ of the program folder
    std::string_view noteCode; // the notes file is \LWPExmp\NOTE + code
    int supplied;              // the first examples, delivered with the program, cannot be deleted
    std::string_view kindWord; // of the link name on loading
    std::string_view addedKindWord;
    int flag; // the link's flag cell (engines: the example's method instead)
};

const std::array<CategoryInfo, 8>& exampleCategories();
const CategoryInfo& categoryInfo(ExampleCategory category);
// The category of a file name ("ENG", "trans" ...), ignoring case.
std::optional<ExampleCategory> categoryByFile(std::string_view file);

inline constexpr int kMaxExamples = 300;
inline constexpr int kEngineCurveRowsStored = 10;

struct ExampleColumn {
    int tab = 0; // character position the column starts at; column 1's is the width of the name column
    std::string heading;
    int menu = 0;
    int spec = 0;
};

struct Example {
    std::string name;
    std::vector<std::string> values;               // one per column, as stored ("L1.45", "na" ...)
    std::vector<std::array<std::string, 3>> curve; // engines: 10 rows of RPM, torque, HP
};

struct ExampleFile {
    std::string nameHeading;
    std::array<std::string, 5> header; // lines 2 to 6; the last holds the number of columns
    std::vector<ExampleColumn> columns;
    std::vector<Example> examples;
    bool damaged = false;    // something could not be read: the corruption message is due
    bool layoutRead = false; // the heading, header and column definitions were all read

    int nameWidth() const;
};

inline constexpr std::string_view kCorruptedText =
    "Example Data File seems to be corrupted.  You may need to reinstall this program.";
inline constexpr std::string_view kUpdateErrorText =
    "Error encountered updating example file.  The file will not be updated.";
inline constexpr std::string_view kNotesTitle = "Notes on Example Data";

std::filesystem::path categoryPath(const std::filesystem::path& programFolder, ExampleCategory category);

// Parses a category file's lines; engines carry 10 curve rows after their values.
ExampleFile parseExampleFile(const std::vector<std::string>& lines, bool engine);
// The file's lines as the rewrite writes them, ending with "-99".
std::vector<std::string> exampleFileLines(const ExampleFile& file, bool engine);

// Reads a category; a missing or damaged file shows the corruption message once (when a prompter is given)
// and gives what could be read.
ExampleFile readExampleFile(const std::filesystem::path& programFolder, ExampleCategory category,
                            base::Prompter* prompter);

// ---- List lines ------------------------------------------------------------------------------------------

// Items of list spec s of menu m (the menu's list file); empty when none.
using ListItems = std::function<std::vector<std::string>(int menu, int spec)>;

// The values of an example as the list shows them (list items as text, the engine method and peak columns,
// the body abbreviations).
std::vector<std::string> displayValues(const ExampleFile& file, const Example& example,
                                       const ListItems& items);
// name padded or cut at each column's tab, then the column's value; the heading cuts one blank shorter.
std::string listLine(const std::string& name, const std::vector<std::string>& values,
                     const std::vector<ExampleColumn>& columns, bool heading = false);
std::string headingLine(const ExampleFile& file);
std::vector<std::string> listLines(const ExampleFile& file, const ListItems& items);

// ---- Loading and linking ---------------------------------------------------------------------------------

struct ExampleRequest {
    ExampleCategory category = ExampleCategory::Engine;
    ExampleGroup group = ExampleGroup::Engine;
};

// The name an example is linked by: the first name-column-width characters of its list line, without the
// blanks that pad it.
std::string linkedExampleName(const ExampleFile& file, const std::string& line);

// What loading changed beyond the spec cells, for the caller to apply to the current files.
struct LoadedExample {
    std::string linkName;
    bool engine = false;
    std::string engineFileName; // engines: the example's name
    std::string engineComment;
};

// Writes example `index` (0-based) into the table and the curve, and links the group to it by name.
LoadedExample loadExample(spec::SpecTable& table, spec::PowerCurveTable& curve, const ExampleFile& file,
                          size_t index, const ExampleRequest& request, const std::string& listLine);

// Links the group to an example of this name (after loading it, or after saving the current specs as it).
std::string linkExample(spec::SpecTable& table, const ExampleRequest& request, const std::string& name,
                        int engineMethod, bool added);

// The values the current specs would be saved as, one per column.
Example exampleFromSpecs(const spec::SpecTable& table, const spec::PowerCurveTable& curve,
                         const ExampleFile& file, const std::string& name, bool engine);

// ---- Compare text ----------------------------------------------------------------------------------------

// Names of the columns' specs (the menus' help files); racing-clutch columns 4 to 7 have names of their own.
using SpecNameOf = std::function<std::string(int menu, int spec)>;

// The compare window's text: heading, then a line per column with the current value and, when example is
// given, the example's value.
std::vector<std::string> compareLines(const ExampleFile& file, const ExampleRequest& request,
                                      const spec::SpecTable& table, const Example* example,
                                      const ListItems& items, const SpecNameOf& names);

// ---- Adding and deleting ---------------------------------------------------------------------------------

inline constexpr std::string_view kTempFileName = "TEMP.KVN";

enum class RewriteOutcome { Done, Declined, Refused, Failed };

// Deleting: refused (with its message) for a supplied example or at beginner level; otherwise asks and
// rewrites the file without it.
base::Prompt deleteQuestion(const std::string& nameOnLine);
inline constexpr std::string_view kSuppliedText =
    "This example was provided by Korvane and can NOT be deleted.";
inline constexpr std::string_view kBeginnerDeleteText = "Deleting Examples not available in Beginner Level.";
RewriteOutcome deleteExample(const std::filesystem::path& programFolder, ExampleCategory category,
                             size_t index, const std::string& nameOnLine, bool beginnerLevel,
                             base::Prompter& prompter);

inline constexpr std::string_view kEmptyNameText =
    "You must enter an Example Name before you can Save these specs.";
base::Prompt fileFullQuestion();
// Adding: an empty name is refused; a full file asks whether the last example gives way.
RewriteOutcome addExample(const std::filesystem::path& programFolder, ExampleCategory category,
                          const Example& example, base::Prompter& prompter);

// The notes shown after an example is loaded: up to 100 lines joined with line breaks; empty when missing.
std::string exampleNotes(const std::filesystem::path& programFolder, ExampleCategory category);

} // namespace lw::files
