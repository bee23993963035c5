/*
 * Tests opening, saving, listing and picking engine files through a Session whose program folder
 * and data root are both one temporary directory, with XENGINE holding example engines and ENGINE
 * holding saved ones. The fixture builds example text with engineFile and writes it to disk, then
 * calls openEngine, saveEngine, saveEngineAs or pickExampleEngine. Each test checks the session's
 * specs, curve table, current name and comment, and what landed in each folder. The
 * ScriptedPrompter records every question, so an empty asked() list shows that an action ran
 * without a box. The last test opens every delivered example and holds it to the screen limits and
 * the power-curve build.
 */
#include "app/engine_files.h"

#include <gtest/gtest.h>

#include "app/session.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "sim/power_curve.h"
#include "spec/catalogue.h"
#include "spec/spec_metadata.h"
#include "support/test_support.h"

namespace lw::spec {
namespace {

using test::readText;
using test::writeText;

class EngineFilesTest : public ::testing::Test {
protected:
    // Both roots point at the temp dir, so every path the code builds lands inside it. ENGINE is
    // created up front because later tests check it with is_empty, which needs the folder to
    // exist.
    EngineFilesTest() {
        session.programFolder = home.path();
        session.dataRoot = home.path();
        std::filesystem::create_directories(home.path() / "XENGINE");
        std::filesystem::create_directories(home.path() / "ENGINE");
    }
    // An engine file as an example folder holds it.
    static std::string engineFile(const std::string& method, const std::string& ci,
                                  const std::string& comment) {
        // Every line ends in CR LF. The header, method and displacement come first, then 43 blank
        // lines, the six curve values, 36 more blank lines, the comment and -9999. The comment
        // reads back as "example\r\n", without the -9999 line.
        std::string s = "LWP-KVN-Eng*2.00\r\n" + method + "\r\n" + ci + "\r\n";
        for (int i = 2; i < 45; ++i)
            s += "\r\n";
        // Two curve rows of rpm, torque and HP. HP is torque*rpm/5252 rounded, so 420*4000/5252 =
        // 319.9 is stored as 320, and that is what cell(1, 2) reads back.
        s += "3000\r\n400\r\n228\r\n4000\r\n420\r\n320\r\n";
        for (int i = 6; i < 42; ++i)
            s += "\r\n";
        return s + comment + "\r\n-9999\r\n";
    }

    test::TempDir home;
    app::Session session;
    test::ScriptedPrompter prompter;
};

TEST_F(EngineFilesTest, SavingAnExampleEngineToItsNameWritesIntoEngineNeverXengine) {
    writeText(home.path() / "XENGINE" / "STOCK", engineFile("2", "350", "example"));
    ASSERT_TRUE(openEngine(session, prompter, app::EngineFolder::Examples, "STOCK"));
    EXPECT_EQ(session.current.engineFile, "STOCK");
    EXPECT_EQ(session.specs.get(kEngineDisplacement), "350");
    EXPECT_EQ(session.curveTable.cell(1, 2), "320");
    EXPECT_EQ(session.current.engineComment, "example\r\n");
    EXPECT_TRUE(session.specsChanged);

    session.specs.set(kEngineDisplacement, "355");
    // The save goes by name alone and writes into ENGINE, so the example in XENGINE keeps its 350
    // (checked below).
    EXPECT_EQ(saveEngine(session, prompter), app::EngineSaveOutcome::Saved);
    const std::string saved = readText(home.path() / "ENGINE" / "STOCK");
    // 26 characters cover the header (18), the method line (3) and the edited displacement line
    // (5).
    EXPECT_EQ(saved.substr(0, 26), "LWP-KVN-Eng*2.00\r\n2\r\n355\r\n");
    EXPECT_NE(readText(home.path() / "XENGINE" / "STOCK").find("350"), std::string::npos);
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(EngineFilesTest, UntitledOrUnsafeNamesGoToSaveAsAndNothingIsWritten) {
    // Empty, both cases of "untitled", names that step out of the folder, a colon, and a
    // 41-character name all go to Save As.
    for (const std::string& name :
         std::vector<std::string>{"", "UNTITLED", "untitled", "../pref", "..", "a:b", std::string(41, 'x')}) {
        session.current.engineFile = name;
        EXPECT_EQ(saveEngine(session, prompter), app::EngineSaveOutcome::NeedsSaveAs) << name;
    }
    // "../pref" would resolve to home/pref, so its absence shows that no save escaped ENGINE.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "pref"));
    EXPECT_TRUE(std::filesystem::is_empty(home.path() / "ENGINE"));
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(EngineFilesTest, BeginnerLevelRefusesSaveAsAndUntitledSave) {
    session.beginnerLevel = true;
    session.current.engineFile = "Untitled";
    // At beginner level an untitled save is refused with a help box instead of going to Save As,
    // and Save As is refused even with a valid name.
    EXPECT_EQ(saveEngine(session, prompter), app::EngineSaveOutcome::Refused);
    EXPECT_EQ(saveEngineAs(session, prompter, "MINE"), app::EngineSaveOutcome::Refused);
    // One box per refusal; only the first one's wording is checked.
    ASSERT_EQ(prompter.asked().size(), 2u);
    EXPECT_EQ(prompter.asked()[0].title, "Beginner Level Help");
    EXPECT_EQ(prompter.asked()[0].text,
              "Saving Specs is not available when program is set to Beginner Level mode.");
    EXPECT_TRUE(std::filesystem::is_empty(home.path() / "ENGINE"));

    // A named engine is still saved to its own name.
    session.current.engineFile = "MINE";
    EXPECT_EQ(saveEngine(session, prompter), app::EngineSaveOutcome::Saved);
}

TEST_F(EngineFilesTest, SaveAsMakesTheNewNameCurrentAndReadsBackTheSame) {
    session.specs.set(kEngineMethod, "2");
    session.specs.set(kEngineDisplacement, "454");
    session.specs.set(kMenuTransmission, 12, "2.48"); // not an engine cell: not written
    session.curveTable.setCell(0, 0, "3000");
    session.current.engineComment = "line 1\r\nline 2\r\n";
    // A name with a space is accepted and becomes the current file.
    ASSERT_EQ(saveEngineAs(session, prompter, "BB 454"), app::EngineSaveOutcome::Saved);
    EXPECT_EQ(session.current.engineFile, "BB 454");
    // A slash fails the name check, so Save As reports NeedsSaveAs again.
    EXPECT_EQ(saveEngineAs(session, prompter, "x/y"), app::EngineSaveOutcome::NeedsSaveAs);

    app::Session other;
    other.programFolder = home.path();
    other.dataRoot = home.path();
    // This non-engine cell is set before opening; the check below shows that opening an engine
    // leaves it alone.
    other.specs.set(kMenuTransmission, 12, "3.10");
    ASSERT_TRUE(openEngine(other, prompter, app::EngineFolder::Saved, "BB 454"));
    EXPECT_EQ(other.specs.get(kEngineDisplacement), "454");
    EXPECT_EQ(other.specs.get(kMenuTransmission, 12), "3.10");
    // The whole curve table must round-trip, not just the cell that was set.
    EXPECT_EQ(other.curveTable, session.curveTable);
    EXPECT_EQ(other.current.engineComment, "line 1\r\nline 2\r\n");
    EXPECT_EQ(other.current.engineFile, "BB 454");
    // The listing holds only the one good save, so the refused "x/y" wrote nothing into ENGINE.
    EXPECT_EQ(listEngineFiles(other, app::EngineFolder::Saved), std::vector<std::string>{"BB 454"});
}

TEST_F(EngineFilesTest, OpeningAForeignFileIsRefusedAndChangesNothing) {
    writeText(home.path() / "ENGINE" / "JUNK", "hello\r\n");
    session.specs.set(kEngineDisplacement, "350");
    // Text that is not in engine form is refused, and the session's specs and name stay as they
    // were.
    EXPECT_FALSE(openEngine(session, prompter, app::EngineFolder::Saved, "JUNK"));
    EXPECT_FALSE(openEngine(session, prompter, app::EngineFolder::Saved, "../JUNK"));
    EXPECT_EQ(session.specs.get(kEngineDisplacement), "350");
    EXPECT_EQ(session.current.engineFile, "");
}

TEST_F(EngineFilesTest, PickingAnExampleLinksItWithItsOwnMethod) {
    writeText(home.path() / "XENGINE" / "PEAKY", engineFile("1", "302", "c"));
    ASSERT_TRUE(pickExampleEngine(session, prompter, "PEAKY"));
    // Picking sets the session's method to 4 and keeps the example's name and its own method, 1
    // from the file, in their own cells.
    EXPECT_EQ(session.specs.get(kEngineMethod), "4");
    EXPECT_EQ(session.specs.get(kEngineExampleName), "PEAKY");
    EXPECT_EQ(session.specs.get(kEngineExampleMethod), "1");
    // A name with no file in XENGINE returns false.
    EXPECT_FALSE(pickExampleEngine(session, prompter, "MISSING"));
}

// The delivered example engines: complete full curves a racer would believe, within every limit the
// screens enforce, and usable by the curve build.
TEST(DeliveredExampleEngines, AreCompleteCredibleCurvesWithinTheLimits) {
    app::Session s;
    s.programFolder = test::deliveredData();
    const auto names = listEngineFiles(s, app::EngineFolder::Examples);
    ASSERT_GE(names.size(), 10u);
    // Specs 1-5 are checked against the general engine screen's limits, and specs 16-37 against
    // the details screen's.
    const ScreenMetadata meta = readScreenMetadata(s.programFolder, HelpScreen::GeneralEngine);
    const ScreenMetadata details = readScreenMetadata(s.programFolder, HelpScreen::EngineDetails);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const std::string bytes = readText(s.programFolder / "XENGINE" / name);
        // The first LF must follow the first CR directly, so a file with bare LF line ends fails;
        // later lines are not examined.
        EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << "CR LF line ends";
        test::ScriptedPrompter p;
        // A fresh session for each file keeps one example's values from carrying into the next.
        app::Session e;
        e.programFolder = s.programFolder;
        ASSERT_TRUE(openEngine(e, p, app::EngineFolder::Examples, name));
        EXPECT_EQ(e.specs.get(kEngineMethod), "2");
        EXPECT_FALSE(e.current.engineComment.empty());
        for (int spec = 1; spec <= 5; ++spec) {
            const float v = static_cast<float>(e.specs.value(kMenuEngine, spec));
            EXPECT_GE(v, meta.at(spec).minimum) << spec;
            EXPECT_LE(v, meta.at(spec).maximum) << spec;
        }
        for (int spec = 16; spec <= 37; ++spec) {
            // Empty cells and list-type specs are skipped, so only numeric cells are held to the
            // details limits.
            if (e.specs.get(kMenuEngine, spec).empty() || isListSpec(kMenuEngine, spec)) continue;
            const float v = static_cast<float>(e.specs.value(kMenuEngine, spec));
            EXPECT_GE(v, details.at(spec).minimum) << spec;
            EXPECT_LE(v, details.at(spec).maximum) << spec;
        }
        double lastRpm = 0, peakTq = 0, peakHp = 0;
        // Rows must rise in rpm and stay within 500-30000 rpm and 1-6000 torque. HP may differ
        // from torque*rpm/5252 by up to 0.51, which allows for whole-number rounding: 400 at 3000
        // rpm gives 228.48, stored as 228.
        for (int r = 0; r < kCurveRows; ++r) {
            const double rpm = base::val(e.curveTable.cell(r, 0)), tq = base::val(e.curveTable.cell(r, 1)),
                         hp = base::val(e.curveTable.cell(r, 2));
            EXPECT_GT(rpm, lastRpm) << "row " << r;
            EXPECT_GE(rpm, 500);
            EXPECT_LE(rpm, 30000);
            EXPECT_GE(tq, 1);
            EXPECT_LE(tq, 6000);
            EXPECT_NEAR(hp, tq * rpm / 5252, 0.51) << "row " << r;
            lastRpm = rpm;
            peakTq = std::max(peakTq, tq);
            peakHp = std::max(peakHp, hp);
        }
        // The peak torque and HP cells must equal the curve's maxima exactly.
        EXPECT_DOUBLE_EQ(peakTq, e.specs.value(kEnginePeakTorque));
        EXPECT_DOUBLE_EQ(peakHp, e.specs.value(kEnginePeakHp));
        EXPECT_LT(e.specs.value(kEngineRpmPeakTorque), e.specs.value(kEngineRpmPeakHp));
        // Specific output between a tired street engine and a race engine: 0.3 to 3 HP per cubic inch.
        const double hpPerCi = peakHp / e.specs.value(kEngineDisplacement);
        EXPECT_GT(hpPerCi, 0.3);
        EXPECT_LT(hpPerCi, 3.0);
        // Built with a factor of 1.0, the curve must succeed with a last index of 15 and no edits
        // to the table.
        const auto build = sim::buildPowerCurve(e.specs, e.curveTable, 1.0);
        EXPECT_TRUE(build.ok);
        EXPECT_EQ(build.curve.lastIndex(), 15);
        EXPECT_TRUE(build.tableEdits.empty());
    }
}

} // namespace
} // namespace lw::spec
