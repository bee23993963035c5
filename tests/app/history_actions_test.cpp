/*
 * Tests the results-screen history actions: retrieving a run's saved specs, renaming a title and
 * setting graph marks. The fixture stores two history slots and writes the record of the second
 * one (file number 1) into LWHISTRY while the weight is 3400 lb. It then sets the weight to 3600
 * and clears specsChanged, so a successful retrieve shows as the weight returning to 3400. Answers
 * are pushed into the ScriptedPrompter in the order the code asks for them, and its log is read
 * afterward.
 */
#include "app/history_actions.h"

#include <gtest/gtest.h>

#include "app/session.h"
#include "app/vehicle_document.h"
#include "base/text_io.h"
#include "base/text_number.h"
#include "files/vehicle_file.h"
#include "results/history_table.h"
#include "support/test_support.h"

namespace lw::app {
namespace {

using base::Answer;

// A log of two runs whose second one has its vehicle record in LWHISTRY, made with 3400 lb.
struct HistoryActions : ::testing::Test {
    test::TempDir home;
    Session s;
    test::ScriptedPrompter prompter;

    void SetUp() override {
        s.programFolder = home.path();
        s.dataRoot = home.path();
        setCurrentVehiclePath(s, home.path() / "LWPFiles" / "My-Cars" / "Stock35");
        s.specs.set(spec::kMenuVehicle, 0, "3400");
        // All 100 slots are stored; only the first two are filled.
        std::vector<results::HistoryEntry> slots(100);
        for (int i = 0; i < 2; ++i) {
            auto& e = slots[static_cast<size_t>(i)];
            e.title = i == 0 ? "stock35: now" : "stock35: before";
            e.et = i == 0 ? "12.40" : "12.61";
            e.mph = i == 0 ? 108.25f : 107.5f;
            e.firstSplit = "1.82";
            e.raceLengthFt = 1320;
            // Slot 0 is the newer run. Slot 1, with file number 1, is the one whose record is
            // written below.
            e.fileNumber = i == 0 ? "2" : "1";
            e.graphTitle = "stock35";
        }
        storeHistorySlots(s, slots);
        HistoryRecordRequest r;
        r.fileName = "1";
        // The record lines match slot 1: ET, MPH formatted by base::plain, and the first split.
        r.lines = {"12.61", base::plain(107.5f), "1.82"};
        ASSERT_TRUE(saveHistoryRecord(s, prompter, r).ok);
        s.specs.set(spec::kMenuVehicle, 0, "3600");
        s.specsChanged = false;
        // Cleared so that each test sees only its own questions.
        prompter.clear();
    }
};

TEST_F(HistoryActions, RetrieveBringsBackTheSpecsAsAnUnsavedUntitledVehicle) {
    prompter.push(Answer::Yes); // retrieve, not rename
    prompter.push(Answer::Yes); // and erase the current results
    // Three boxes: retrieve or rename, the offer to erase the current results, and a closing
    // notice whose line breaks are CR pairs.
    EXPECT_EQ(clickHistoryTitle(s, prompter, 1, false), HistoryClick::Retrieved);
    EXPECT_EQ(s.specs.get(spec::kMenuVehicle, 0), "3400");
    EXPECT_TRUE(s.specsChanged);
    EXPECT_TRUE(s.resultsView.fromHistory);
    EXPECT_EQ(s.current.vehiclePath.filename(), "Untitled");
    ASSERT_EQ(prompter.asked().size(), 3u);
    EXPECT_EQ(prompter.asked()[0].title, "Retrieve Test Specs?");
    EXPECT_EQ(prompter.asked()[1].title, "Retreive Specs ?");
    EXPECT_EQ(prompter.asked()[2].text,
              "Specs for:\r\r    stock35: before\r\rsuccessfully retrieved and called 'Untitled'.");
}

TEST_F(HistoryActions, ADamagedOrMissingRecordChangesNothing) {
    struct Case {
        const char* name;
        std::string fileNumber;
        std::string bytes; // empty: leave the record as written
    } cases[] = {
        {"record lost its ET line", "1", "LWP-KVN*2.00\r\n107.5\r\n1.82\r\n"},
        {"no record", "7", ""},
        {"file number naming another path", "../1", ""},
    };
    for (const auto& c : cases) {
        auto slots = historySlots(s);
        // Slot 1's file number changes per case: 7 has no record, and "../1" would name a path
        // outside LWHISTRY.
        slots[1].fileNumber = c.fileNumber;
        storeHistorySlots(s, slots);
        // The damaged record stays on disk for the later cases, but those point slot 1 at other
        // numbers.
        if (!c.bytes.empty()) test::writeText(home.path() / "LWHISTRY" / "1", c.bytes);
        prompter.clear();
        EXPECT_EQ(retrieveHistoryEntry(s, prompter, 1), HistoryClick::Nothing) << c.name;
        EXPECT_EQ(s.specs.get(spec::kMenuVehicle, 0), "3600") << c.name;
        EXPECT_FALSE(s.resultsView.fromHistory) << c.name;
        // Each failure shows exactly one message, the record-lost text.
        ASSERT_EQ(prompter.texts().size(), 1u) << c.name;
        EXPECT_EQ(prompter.texts()[0], results::kRecordLostText) << c.name;
    }
}

TEST_F(HistoryActions, UnsavedChangesAreOfferedForSavingAndCancelStops) {
    s.specsChanged = true;
    prompter.push(Answer::Cancel);
    // With unsaved changes a save is offered first, and Cancel ends the retrieve with the specs
    // untouched.
    EXPECT_EQ(retrieveHistoryEntry(s, prompter, 1), HistoryClick::Nothing);
    EXPECT_EQ(prompter.asked()[0].title, "Update Current File before Retrieving New Vehicle");
    EXPECT_EQ(s.specs.get(spec::kMenuVehicle, 0), "3600");
}

TEST_F(HistoryActions, RenamingOffersTheCutNameAsGraphTitle) {
    prompter.push(Answer::No); // No: edit the title
    prompter.pushInput("Quarter at Sonoma raceway");
    prompter.push(Answer::Yes);
    EXPECT_EQ(clickHistoryTitle(s, prompter, 1, false), HistoryClick::Changed);
    EXPECT_EQ(historySlots(s)[1].title, "Quarter at Sonoma raceway");
    // The graph title is the new title cut to 16 characters.
    EXPECT_EQ(historySlots(s)[1].graphTitle, "Quarter at Sonom");
    // From the graph screen specs never come back.
    prompter.clear();
    EXPECT_EQ(clickHistoryTitle(s, prompter, 1, true), HistoryClick::Nothing);
    // From the graph screen one box is still shown before Nothing is returned.
    EXPECT_EQ(prompter.asked().size(), 1u);
}

TEST_F(HistoryActions, MarksAndTheOnceOnlyNoteOnTheCurrentTest) {
    // Marking slot 1 sets its graphMark to 1. Slot 0 is the current test: marking it changes
    // nothing, and its note shows on the first try only, so two tries give one box.
    EXPECT_EQ(clickHistoryMark(s, prompter, 1, true), HistoryClick::Changed);
    EXPECT_EQ(s.config.history[1].graphMark, 1);
    EXPECT_EQ(clickHistoryMark(s, prompter, 0, true), HistoryClick::Nothing);
    EXPECT_EQ(clickHistoryMark(s, prompter, 0, true), HistoryClick::Nothing);
    EXPECT_EQ(prompter.asked().size(), 1u);
}

} // namespace
} // namespace lw::app
