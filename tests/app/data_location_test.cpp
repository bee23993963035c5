/*
 * Tests how the program finds its data folders. A list file beside the executable names them one
 * per line, skipping # comments and blank lines and resolving relative lines against the
 * executable's folder. Without one, the installed folder at kDataFromExecutable is used, and the
 * screens program reaches that same folder from its own location. A list file wins over the
 * installed layout, and finding nothing gives an empty list. The build constants must all be
 * non-empty and free of '@'.
 */
#include "app/data_location.h"

#include <gtest/gtest.h>

#include "base/build_info.h"
#include "support/test_support.h"

namespace lw::app {
namespace {

using Paths = std::vector<std::filesystem::path>;

// A list file's "/elsewhere/data": absolute on POSIX, on the program's own drive on Windows.
std::filesystem::path elsewhereFor(const std::filesystem::path& program) {
#ifdef _WIN32
    // root_name keeps only the drive, so the list file's rooted path lands on the program's own
    // drive.
    return program.root_name() / "\\elsewhere\\data";
#else
    static_cast<void>(program);
    return "/elsewhere/data";
#endif
}

TEST(DataLocation, ExecutableIsThisTestProgram) {
    const std::filesystem::path exe = executablePath();
    EXPECT_TRUE(exe.is_absolute());
    EXPECT_EQ(exe.stem(), "lw_core_tests");
}

TEST(DataLocation, BuildTreeProgramsFindTheCheckoutDataThenTheGeneratedData) {
    // In the build tree the checked-out data comes first and the generated data second.
    const Paths folders = deliveredDataFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_TRUE(std::filesystem::equivalent(folders[0], test::deliveredData()));
    EXPECT_EQ(folders[1].filename(), "data-generated");
}

TEST(DataLocation, ListFileBesideTheProgramNamesItsFolders) {
    test::TempDir dir;
    // CRLF endings, a comment line and a blank line are tolerated, and generated/../more is
    // normalised to bin/more.
    test::writeText(dir.path() / "bin" / base::kDataLocatorName,
                    "# data folders\r\n" + (dir.path() / "data").string() + "\r\n\r\ngenerated/../more\r\n");
    EXPECT_EQ(dataFoldersFor(dir.path() / "bin" / "launchwise"),
              (Paths{dir.path() / "data", dir.path() / "bin" / "more"}));
}

TEST(DataLocation, InstalledProgramFindsTheDataFolderBesideItsOwnFolder) {
    test::TempDir dir;
    const std::filesystem::path installed =
        (dir.path() / "bin" / base::kDataFromExecutable).lexically_normal();
    std::filesystem::create_directories(installed);
    std::filesystem::create_directories(dir.path() / "bin");
    EXPECT_EQ(dataFoldersFor(dir.path() / "bin" / "launchwise"), Paths{installed});
}

TEST(DataLocation, InstalledScreensProgramFindsTheSameDataFromItsOwnFolder) {
    test::TempDir dir;
    const std::filesystem::path bin = dir.path() / "bin";
    const std::filesystem::path screens = (bin / base::kScreensFromExecutable).lexically_normal();
    const std::filesystem::path installed = (bin / base::kDataFromExecutable).lexically_normal();
    std::filesystem::create_directories(installed);
    std::filesystem::create_directories(screens.parent_path());
    EXPECT_EQ(screens.filename(), base::kScreensProgramName);
    EXPECT_EQ(dataFoldersFor(screens), Paths{installed});
    // Beside the command line (the build folder's layout) it reads the folders the list file names.
    test::writeText(bin / base::kDataLocatorName, "/elsewhere/data\n");
    // Run from bin itself, the screens program reads the list file just as the main program does.
    EXPECT_EQ(dataFoldersFor(bin / base::kScreensProgramName), Paths{elsewhereFor(bin)});
}

TEST(DataLocation, ListFileComesBeforeTheInstalledLayout) {
    test::TempDir dir;
    std::filesystem::create_directories((dir.path() / "bin" / base::kDataFromExecutable).lexically_normal());
    test::writeText(dir.path() / "bin" / base::kDataLocatorName, "/elsewhere/data\n");
    EXPECT_EQ(dataFoldersFor(dir.path() / "bin" / "launchwise"), Paths{elsewhereFor(dir.path())});
}

TEST(DataLocation, NothingBesideTheProgramFindsNothing) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "bin");
    EXPECT_TRUE(dataFoldersFor(dir.path() / "bin" / "launchwise").empty());
    // An empty executable path also yields nothing.
    EXPECT_TRUE(dataFoldersFor({}).empty());
}

TEST(BuildInfo, EveryValueIsFilledIn) {
    for (const char* value :
         {base::kVersion, base::kAppId, base::kDataFromExecutable, base::kDataLocatorName,
          base::kScreensProgramName, base::kScreensFromExecutable, base::kDataFromScreensProgram}) {
        EXPECT_STRNE(value, "");
        EXPECT_EQ(std::string(value).find('@'), std::string::npos) << value;
    }
}

} // namespace
} // namespace lw::app
