// Checks the delivered help and list files through the program's own readers, for the properties the code
// relies on: complete records, sane limits, CR LF files, and the item words other code looks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "base/logical_path.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "spec/catalogue.h"
#include "spec/list_file.h"
#include "spec/manual_pages.h"
#include "spec/range_check.h"
#include "spec/spec_metadata.h"
#include "support/test_support.h"

namespace lw::spec {
namespace {

// Built once on first use and shared by every test in the file.
const std::filesystem::path& home() {
    static const std::filesystem::path kHome = test::deliveredData();
    return kHome;
}

// A missing list records a failure and returns an empty vector, so callers carry on with size
// checks instead of crashing.
std::vector<std::string> items(int menu, int spec) {
    auto list = readListFile(home(), menu, spec);
    EXPECT_TRUE(list) << "CMB" << menu << "-" << spec;
    return list ? *list : std::vector<std::string>{};
}

// Requires the file to end in CR LF, every LF to follow a CR, and every byte to lie in 10..127.
// The lower bound rejects tabs and other control bytes below LF while allowing CR. The ASSERTs
// stop only this helper, not the calling test.
void expectCrLfFile(const std::filesystem::path& p) {
    auto bytes = base::readBytes(p);
    ASSERT_TRUE(bytes) << p;
    ASSERT_GE(bytes->size(), 2u) << p;
    EXPECT_EQ(bytes->substr(bytes->size() - 2), "\r\n") << p;
    for (size_t i = 0; i < bytes->size(); ++i) {
        if ((*bytes)[i] == '\n') {
            ASSERT_TRUE(i > 0 && (*bytes)[i - 1] == '\r') << p << " bare LF at " << i;
        }
        // Each byte is cast to unsigned char so that bytes above 127 are not read as negative.
        ASSERT_GE(static_cast<unsigned char>((*bytes)[i]), 10u) << p;
        ASSERT_LT(static_cast<unsigned char>((*bytes)[i]), 128u) << p << " not plain ASCII";
    }
}

// Centrifugal clutch specs from 62 on are free-text descriptions, so the name, limit and integer
// checks skip them.
bool descriptionSpec(const HelpFileLayout& l, int s) {
    return l.screen == HelpScreen::CentrifugalClutch && s >= 62;
}

TEST(DeliveredHelpFiles, EveryRecordIsCompleteWithTagAndLimits) {
    for (const HelpFileLayout& l : helpLayouts()) {
        SCOPED_TRACE(std::string(l.fileName));
        expectCrLfFile(helpFilePath(home(), l.screen));
        ScreenMetadata m = readScreenMetadata(home(), l.screen);
        ASSERT_TRUE(m.fileRead());
        // Every spec from first to last must have a record, with no gaps.
        EXPECT_EQ(m.recordsRead(), l.lastSpec - l.firstSpec + 1);
        auto lines = base::readLines(helpFilePath(home(), l.screen));
        // Parsing the lines directly must find as many records as the reader does.
        EXPECT_EQ(parseHelpFile(*lines, l).recordsRead(), m.recordsRead());
        const ScreenMetadata raw = parseHelpFile(*lines, l);
        for (int s = l.firstSpec; s <= l.lastSpec; ++s) {
            const SpecMeta& e = m.at(s);
            SCOPED_TRACE("spec " + std::to_string(s));
            // A spec has a name exactly when its screen gives it a name line.
            EXPECT_EQ(e.name.empty(), !hasNameLine(l.screen, s));
            EXPECT_FALSE(displayName(m, s).empty() && !descriptionSpec(l, s));
            // Each tag cites one section of the manual; these delivered files come without the manual's
            // page list, so the program shows the tag without the reference.
            EXPECT_EQ(pageRefSections(raw.at(s).helpTag).size(), 1u) << raw.at(s).helpTag;
            // The reader's tag must contain no "(p" page reference, because no page list is
            // delivered.
            EXPECT_EQ(e.helpTag.find("(p"), std::string::npos) << e.helpTag;
            EXPECT_LT(e.helpTag.size(), 200u) << "one line in the help box";
            if (descriptionSpec(l, s)) continue; // free text, never range-checked
            // A minimum equal to or above the maximum would leave no value to accept.
            EXPECT_LT(e.minimum, e.maximum);
            if (isListSpec(l.menu, s)) {
                EXPECT_TRUE(e.integer) << "list indexes are whole numbers";
            }
        }
    }
}

TEST(DeliveredHelpFiles, NamesAndLimitsOtherCodeRelieson) {
    ScreenMetadata engine = readScreenMetadata(home(), HelpScreen::GeneralEngine);
    EXPECT_EQ(engine.at(kEngineMethod.spec).name, "Method of Describing Power Curve");
    EXPECT_EQ(engine.at(kEngineRpmPeakTorque.spec).name, "RPM at Peak Torque");
    EXPECT_EQ(engine.at(kEngineRpmPeakHp.spec).name, "RPM at Peak HP");
    EXPECT_TRUE(engine.at(kEngineRpmPeakHp.spec).integer);

    ScreenMetadata tires = readScreenMetadata(home(), HelpScreen::WheelsTires);
    EXPECT_EQ(tires.at(kTractionFactor.spec).name, "Traction Factor");

    // Out-of-range converter specs are replaced by 160, 2 and 5, which must pass the check themselves.
    ScreenMetadata trans = readScreenMetadata(home(), HelpScreen::Transmission);
    // The check below confirms the fallback values pass the range check; 160 lies inside 70..600.
    EXPECT_EQ(trans.at(kConverterCapacity.spec).minimum, 70.0f);
    EXPECT_EQ(trans.at(kConverterCapacity.spec).maximum, 600.0f);
    const std::array<std::pair<CellRef, const char*>, 3> defaults{
        {{kConverterCapacity, "160"}, {kConverterTorqueMult, "2"}, {kConverterCouplingValue, "5"}}};
    for (auto [cell, text] : defaults) {
        RangeCheckResult r = checkTextSpec(rangeInput(trans, cell.spec, text, "", false, {}));
        EXPECT_EQ(r.outcome, RangeOutcome::Accepted) << text;
    }

    ScreenMetadata details = readScreenMetadata(home(), HelpScreen::EngineDetails);
    // The second stop's shown name is "2nd Stop " plus the first stop's name.
    EXPECT_EQ(displayName(details, kStop2Duration.spec), "2nd Stop " + details.at(kStop1Duration.spec).name);
}

TEST(DeliveredListFiles, EveryListSpecOfMenusOneToFiveHasItsFile) {
    for (int m = 1; m <= 5; ++m) {
        for (int s = 0; s < count(m); ++s) {
            // Specs whose list comes from the clutch arms have no file of their own.
            if (!isListSpec(m, s) || listFromClutchArms(m, s)) continue;
            SCOPED_TRACE("CMB" + std::to_string(m) + "-" + std::to_string(s));
            auto path = listFilePath(home(), m, s);
            expectCrLfFile(path);
            auto lines = base::readLines(path);
            ASSERT_TRUE(lines);
            // Every list file ends with the -9999 line.
            EXPECT_EQ(lines->back(), "-9999");
            auto list = items(m, s);
            EXPECT_GE(list.size(), 2u);
            // The reader drops only that end line, so one line more than the item count means
            // nothing follows it.
            EXPECT_EQ(list.size() + 1, lines->size()) << "nothing after the end line";
            for (const auto& item : list)
                EXPECT_FALSE(base::trim(item).empty());
        }
    }
    // Menu 5 specs −1 and 4 are converter lists that the loop above skips, so they are checked
    // here.
    for (int converterSpec : {-1, 4}) {
        expectCrLfFile(listFilePath(home(), 5, converterSpec));
        EXPECT_GE(items(5, converterSpec).size(), 2u);
    }
}

TEST(DeliveredListFiles, ItemCountsTheMeaningsFix) {
    struct Case {
        int menu, spec;
        size_t count;
    };
    for (Case c :
         std::vector<Case>{{1, 0, 5},  {1, 6, 2},  {1, 19, 3}, {1, 27, 5}, {2, 0, 5},  {2, 10, 2}, {2, 19, 2},
                           {2, 23, 2}, {2, 30, 3}, {2, 61, 4}, {3, 2, 4},  {3, 5, 2},  {3, 6, 4},  {3, 11, 3},
                           {4, 0, 3},  {4, 3, 2},  {4, 6, 5},  {5, 0, 3},  {5, -1, 3}, {5, 7, 5},  {5, 9, 3}})
        EXPECT_EQ(items(c.menu, c.spec).size(), c.count) << "CMB" << c.menu << "-" << c.spec;
    // These lists are bounded rather than fixed: at least 3, at least 4, and 2 to 3 items.
    EXPECT_GE(items(2, 1).size(), 3u);
    EXPECT_GE(items(3, 4).size(), 4u);
    EXPECT_GE(items(5, 8).size(), 2u);
    EXPECT_LE(items(5, 8).size(), 3u);
}

TEST(DeliveredListFiles, WordsOtherCodeLooksFor) {
    auto method = items(1, 0);
    ASSERT_EQ(method.size(), 5u);
    // Item 0 must end with "HP Peak Only" and item 2 must match exactly; the items are more than
    // 10 characters long.
    EXPECT_TRUE(method[0].ends_with("HP Peak Only"));
    EXPECT_EQ(method[2], "Specified Full Curve");
    for (const auto& item : method)
        EXPECT_GT(item.size(), 10u) << "the example column drops a 10-character lead";

    auto drive = items(3, 6);
    // The first three characters of each drive item must match this table in index order.
    const std::array<const char*, 4> drivePrefix{"Rea", "Fro", "All", "Mot"};
    for (size_t i = 0; i < drive.size(); ++i)
        EXPECT_EQ(base::left(drive[i], 3), drivePrefix[i]);

    auto chassis = items(3, 11);
    EXPECT_EQ(base::left(chassis[0], 3), "Mod");
    EXPECT_EQ(base::left(chassis[1], 3), "No ");
    // Item 2 must start with neither of the first two prefixes.
    EXPECT_NE(base::left(chassis[2], 3), "Mod");
    EXPECT_NE(base::left(chassis[2], 3), "No ");

    // Efficiency is (101 - index) percent; item 0 asks for the program's default.
    auto loss = items(2, 11);
    // Item 0 is skipped. Item 1 must contain "100% Eff", item 2 "99% Eff", and so on, with the
    // number formatted by base::plain.
    for (size_t i = 1; i < loss.size(); ++i)
        EXPECT_NE(loss[i].find(base::plain(static_cast<double>(101 - static_cast<int>(i))) + "% Eff"),
                  std::string::npos)
            << loss[i];

    // The older-format reader maps construction texts back to these indexes.
    auto construction = items(4, 6);
    // The checks run in order and the first match wins. Since item i must map to i, the list order
    // is Bias, Radial, DOT, other, then Slicks.
    auto mapped = [](const std::string& t) {
        if (t.find("Slicks") != std::string::npos) return 4;
        if (t.find("Radial") != std::string::npos) return 1;
        if (t.find("DOT") != std::string::npos) return 2;
        if (t.find("Bias") != std::string::npos) return 0;
        return 3;
    };
    for (size_t i = 0; i < construction.size(); ++i)
        EXPECT_EQ(mapped(construction[i]), static_cast<int>(i));

    // The driving summary drops a 3-character prefix and joins the rest after " sec".
    for (const auto& item : items(5, 8)) {
        // Character 3 must be a space and character 4 must not, so dropping three characters and
        // trimming leaves the text intact.
        EXPECT_GT(item.size(), 4u);
        EXPECT_EQ(item[3], ' ') << item;
        EXPECT_NE(item[4], ' ') << item;
    }
}

TEST(DeliveredListFiles, EveryBodyStyleMatchesAStyleRow) {
    const std::array<const char*, 16> kStyles{
        "Pro Stock Car", "Pro Stock Truck", "Altered/Roadster", "Sport Motorcycle",
        "Motorcycle",    "Pro Stock Bike",  "Jr Dragster",      "Dragster - No Wing",
        "Dragster",      "Funny Car",       "Compact",          "Sports Car",
        "Pony Car",      "Intermediate",    "Full Size",        "Pickup"};
    auto styles = items(3, 12);
    // More than 16 items: item 0 plus at least one per style row.
    ASSERT_GT(styles.size(), 16u);
    auto matches = [&](const std::string& t) {
        for (const char* s : kStyles)
            if (t.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_FALSE(matches(styles[0])) << "item 0 is user-defined";
    // Each item after 0 must contain one of the 16 style names.
    for (size_t i = 1; i < styles.size(); ++i)
        EXPECT_TRUE(matches(styles[i])) << styles[i];
    // Each row of the table is offered at least once.
    for (const char* s : kStyles) {
        bool offered = false;
        for (const auto& t : styles)
            offered = offered || t.find(s) != std::string::npos;
        EXPECT_TRUE(offered) << s;
    }
    auto has = [&](const std::string& t) {
        return std::find(styles.begin(), styles.end(), t) != styles.end();
    };
    // One item must match this text exactly.
    EXPECT_TRUE(has("Pony Car/70's/Spoilers"));
    // Each word must appear in at least one item.
    for (const char* word :
         {"Good", "50's", "60's", "70's", "80's", "90's", "Best Combo", "Downforce", "Aero.", "Front+Rear"}) {
        bool used = false;
        for (const auto& t : styles)
            used = used || t.find(word) != std::string::npos;
        EXPECT_TRUE(used) << word;
    }
}

} // namespace
} // namespace lw::spec
