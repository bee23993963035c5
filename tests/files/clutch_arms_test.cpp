// The clutch-arm database: reading both files, the list items, loading picked arms into the set-ups and
// saving a set-up's arm to the user's file.
#include <gtest/gtest.h>

#include "base/text_io.h"
#include "files/clutch_arms.h"
#include "spec/catalogue.h"
#include "spec/help_pages.h"
#include "support/test_support.h"

using namespace lw;
using files::ClutchArmDatabase;

namespace {

std::string record(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

const std::vector<std::string> kPlainArm{
    "Plain Arm", "1.10", "1", "Plain arm, 3 fingers", "1", "1", "1", "3", "6000", "300", "700", "30"};
const std::vector<std::string> kHeightArm{"Height Arm", "1.25", "-1",   "200", "100", "-100",
                                          "-40",        "4",    "5000", "400", "600", "20"};

struct ArmFolder {
    test::TempDir dir;
    ArmFolder(const std::string& supplied, const std::string& user) {
        if (!supplied.empty()) test::writeText(dir.path() / "LWPExmp" / "ClthArms.txt", supplied);
        if (!user.empty()) test::writeText(dir.path() / "LWPExmp" / "UsrCArms", user);
    }
};

spec::SpecTable setups() {
    spec::SpecTable t;
    for (int k = 1; k <= 3; ++k)
        for (int o = 0; o <= 8; ++o)
            t.set(spec::setupValue(k, o), "7");
    return t;
}

} // namespace

TEST(ClutchArms, ReadsBothFilesSuppliedFirstAndDropsAnIncompleteRecord) {
    const std::string userSaved =
        record({"Mine", "1.3", "1", "my arm", "1", "1", "1", "6", "7000", "500", "900", "25"}) +
        "Half\r\n1.2\r\n1\r\n";
    ArmFolder f(record(kPlainArm) + record(kHeightArm), userSaved);
    const ClutchArmDatabase db = files::readClutchArms(f.dir.path());
    EXPECT_TRUE(db.errors.empty());
    ASSERT_EQ(db.arms.size(), 3u);
    EXPECT_EQ(files::clutchArmItems(db),
              (std::vector<std::string>{"User Defined", "Plain Arm, 1.10 Base Ht", "Height Arm, 1.25 Base Ht",
                                        "User Spec. Mine, 1.3 Base Ht"}));
    EXPECT_EQ(db.arms[1].lines.line(12), "20");

    // Missing files give no arms and no message.
    test::TempDir empty;
    const ClutchArmDatabase none = files::readClutchArms(empty.path());
    EXPECT_TRUE(none.arms.empty());
    EXPECT_TRUE(none.errors.empty());
    EXPECT_EQ(files::clutchArmItems(none), (std::vector<std::string>{"User Defined"}));
}

TEST(ClutchArms, LoadingPickedArmsIntoTheSetUps) {
    ArmFolder f(record(kPlainArm) + record(kHeightArm), "");
    const ClutchArmDatabase db = files::readClutchArms(f.dir.path());

    spec::SpecTable t = setups();
    t.set(spec::setupValue(3, spec::kSetupRingHeight), "1.40"); // outside 1.25 +- .1
    t.set(spec::setupValue(2, spec::kSetupRingHeight), "1.30");
    // Set-up 1 User Defined, 2 the plain arm (just picked), 3 the height-dependent arm.
    const auto load = files::loadClutchArms(db, t, {0, 1, 2}, 2);
    EXPECT_EQ(load.selected, (std::array<int, 3>{0, 1, 2}));

    // User Defined keeps its own ring height and test data, and takes no correction lines.
    EXPECT_EQ(load.working[0].line(3), "1");
    for (int o = 3; o <= 8; ++o)
        EXPECT_EQ(t.get(spec::setupValue(1, o)), "7") << o;
    EXPECT_FALSE(load.ringLimits[0]);

    // A plain arm sets the ring height to its base, brings its test data and (picked now) its description.
    EXPECT_EQ(t.get(spec::setupValue(2, spec::kSetupRingHeight)), "1.10");
    EXPECT_EQ(t.get(spec::setupDescription(2)), "Plain arm, 3 fingers");
    EXPECT_EQ(t.get(spec::setupValue(2, spec::kSetupTestRpm)), "6000");
    EXPECT_EQ(t.get(spec::setupValue(2, spec::kSetupTestWeightAdded)), "30");

    // A height-dependent arm limits the ring height to its base +- .1 and brings it back inside.
    ASSERT_TRUE(load.ringLimits[2]);
    EXPECT_FLOAT_EQ(load.ringLimits[2]->first, 1.15f);
    EXPECT_FLOAT_EQ(load.ringLimits[2]->second, 1.35f);
    EXPECT_EQ(t.get(spec::setupValue(3, spec::kSetupRingHeight)), "1.25");
    EXPECT_EQ(t.get(spec::setupDescription(3)), "");
    EXPECT_EQ(load.working[2].line(4), "200");
    EXPECT_EQ(t.get(spec::setupValue(3, spec::kSetupTestArmCount)), "4");

    // A ring height inside the limits stays; an arm that has left the files falls back to User Defined.
    spec::SpecTable u = setups();
    u.set(spec::setupValue(1, spec::kSetupRingHeight), "1.30");
    u.set(spec::setupValue(2, spec::kSetupRingHeight), "");
    const auto again = files::loadClutchArms(db, u, {2, 9, 0}, 0);
    EXPECT_EQ(u.get(spec::setupValue(1, spec::kSetupRingHeight)), "1.30");
    EXPECT_EQ(again.selected, (std::array<int, 3>{2, 0, 0}));
    // A blank User Defined ring height starts at the first arm's base height.
    EXPECT_EQ(u.get(spec::setupValue(2, spec::kSetupRingHeight)), "1.10");
}

TEST(ClutchArms, SaveAppendsToTheUserFileAndDropsItsIncompleteRecord) {
    const std::string mine =
        record({"Mine", "1.3", "1", "my arm", "1", "1", "1", "6", "7000", "500", "900", "25"});
    ArmFolder f(record(kPlainArm), mine + "Half\r\n1.2\r\n");
    spec::SpecTable t = setups();
    t.set(spec::setupValue(2, spec::kSetupRingHeight), "1.2");
    t.set(spec::setupDescription(2), "Tested on the dyno");
    t.set(spec::setupValue(2, spec::kSetupTestRpm), "6500");
    std::string error;
    ASSERT_TRUE(files::saveUserArm(f.dir.path(), files::armRecordOf(t, 2, "New Arm"), &error)) << error;
    EXPECT_EQ(test::readText(f.dir.path() / "LWPExmp" / "UsrCArms"),
              mine + record({"New Arm", "1.2", "1", "Tested on the dyno", "1", "1", "1", "7", "6500", "7",
                             "7", "7"}));
    const ClutchArmDatabase db = files::readClutchArms(f.dir.path());
    ASSERT_EQ(db.arms.size(), 3u);
    EXPECT_EQ(files::clutchArmItem(db.arms.back()), "User Spec. New Arm, 1.2 Base Ht");

    // The first save creates the file.
    ArmFolder fresh(record(kPlainArm), "");
    ASSERT_TRUE(files::saveUserArm(fresh.dir.path(), files::armRecordOf(t, 2, "First"), &error)) << error;
    EXPECT_EQ(files::readClutchArms(fresh.dir.path()).arms.size(), 2u);

    EXPECT_EQ(files::saveArmPrompt(3).title, " Clutch Arm Name");
    EXPECT_EQ(files::saveArmPrompt(3).text, "Enter a title for saving Clutch #3 specs.");
}

TEST(ClutchArms, FailedSaveKeepsTheUserFile) {
    ArmFolder f(record(kPlainArm), record(kHeightArm));
    const auto userFile = f.dir.path() / "LWPExmp" / "UsrCArms";
    const std::string before = test::readText(userFile);
    // A folder where the temporary file would go cannot take the write.
    std::filesystem::permissions(f.dir.path() / "LWPExmp",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string error;
    const bool saved = files::saveUserArm(f.dir.path(), files::armRecordOf(setups(), 1, "X"), &error);
    std::filesystem::permissions(f.dir.path() / "LWPExmp", std::filesystem::perms::owner_all);
    if (saved) GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(test::readText(userFile), before);
}

TEST(ClutchArms, UnreadableUserFileIsNotRewrittenFromNothing) {
    ArmFolder f(record(kPlainArm), "");
    // Something that is no arm file where the user's arms belong.
    std::filesystem::create_directories(f.dir.path() / "LWPExmp" / "UsrCArms" / "inside");
    std::string error;
    EXPECT_FALSE(files::saveUserArm(f.dir.path(), files::armRecordOf(setups(), 1, "X"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(f.dir.path() / "LWPExmp" / "UsrCArms" / "inside"));
    const ClutchArmDatabase db = files::readClutchArms(f.dir.path());
    EXPECT_EQ(db.arms.size(), 1u);
    ASSERT_EQ(db.errors.size(), 1u);
    EXPECT_EQ(db.errors[0].rfind("err = ", 0), 0u);
}

TEST(ClutchArms, DeliveredArmsAndHelpPages) {
    const ClutchArmDatabase db = files::readClutchArms(test::deliveredData());
    ASSERT_GE(db.arms.size(), 4u);
    bool heightDependent = false, plain = false;
    for (const auto& a : db.arms) {
        EXPECT_FALSE(a.user);
        heightDependent = heightDependent || a.lines.heightFlag() < 0;
        plain = plain || a.lines.heightFlag() > 0;
        // Every delivered arm gives both coefficients at its own base height.
        sim::SetupValues v;
        v.ringHeight = a.lines.baseHeight();
        v.testArms = a.lines.value(8);
        v.testRpm = a.lines.value(9);
        v.forceArmsOnly = a.lines.value(10);
        v.forceWithWeight = a.lines.value(11);
        v.weightAdded = a.lines.value(12);
        const auto c = sim::clutchCoefficients(a.lines, v);
        EXPECT_GT(c.c1, 0) << a.name;
        EXPECT_GT(c.c2, 0) << a.name;
    }
    EXPECT_TRUE(heightDependent);
    EXPECT_TRUE(plain);
    const std::string bytes = test::readText(files::suppliedArmsPath(test::deliveredData()));
    EXPECT_EQ(base::splitLines(bytes).size() % files::kArmRecordLines, 0u) << "no incomplete record";

    for (int page = 0; page <= 3; ++page) {
        const auto p = spec::loadHelpPage(test::deliveredData(), spec::namedHelp("hlpclth", 3), page);
        EXPECT_EQ(p.caption.rfind("Centrifugal Clutch Help", 0), 0u) << page;
        EXPECT_FALSE(p.text.empty()) << page;
    }
}
