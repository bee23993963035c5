/*
 * Checks the path helpers in files/file_paths against tables of cases. It covers splitting a
 * stored path (with either slash) into its parts, building an upper-case display name relative to
 * the library, re-rooting vehicle paths saved on another computer under the data root, and
 * accepting only file names that stay inside their folder. Each loop sets SCOPED_TRACE, so a
 * failed expectation reports the input path that caused it.
 */
#include "files/file_paths.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace lw::files {
namespace {

TEST(FilePaths, SplittingStoredPaths) {
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
        const char* base;
        const char* parent;
    };
    // The cases fix the rules. The base name stops at the first dot ("b.c.d" gives "b") and keeps
    // at most eight characters ("LONGFILENAME" gives "LONGFILE"). A trailing separator leaves the
    // file and base empty but still gives a folder and parent ("X\\" gives "X"). An empty path
    // gives empty parts throughout.
    const Case cases[] = {
        {"C:\\LWP\\LWPFiles\\EXAMPLES\\STOCK35", "C:\\LWP\\LWPFiles\\EXAMPLES", "STOCK35", "STOCK35",
         "EXAMPLES"},
        {"/home/me/LWPFiles/My-Cars/nova.kvn", "/home/me/LWPFiles/My-Cars", "nova.kvn", "nova", "My-Cars"},
        {"LONGFILENAME", "", "LONGFILENAME", "LONGFILE", ""},
        {"a\\b.c.d", "a", "b.c.d", "b", "a"},
        {"", "", "", "", ""},
        {"X\\", "X", "", "", "X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folderPart(c.path), c.folder);
        EXPECT_EQ(fileNamePart(c.path), c.file);
        EXPECT_EQ(baseNamePart(c.path), c.base);
        EXPECT_EQ(parentFolderPart(c.path), c.parent);
    }
}

TEST(FilePaths, DisplayNameIsRelativeToTheLibraryInUpperCase) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "lwpfiles" / "Examples");
    const auto root = dir.path();
    // The library folder is created as lower-case "lwpfiles". The parts under it are joined with
    // backslashes and upper-cased. A path outside the library, including one that leaves it
    // through "..", shows only its upper-cased file name. parentFolderName keeps the case found on
    // disk.
    EXPECT_EQ(displayName(root, root / "lwpfiles" / "Examples" / "stock35"), "EXAMPLES\\STOCK35");
    EXPECT_EQ(displayName(root, root / "lwpfiles" / "a" / "b" / "c"), "A\\B\\C");
    EXPECT_EQ(displayName(root, "/elsewhere/cars/nova"), "NOVA");
    EXPECT_EQ(displayName(root, root / "lwpfiles" / ".." / "pref"), "PREF");
    EXPECT_EQ(parentFolderName(root / "lwpfiles" / "Examples" / "stock35"), "Examples");
}

TEST(FilePaths, StoredVehiclePathsAreMappedUnderTheDataRoot) {
    test::TempDir dir;
    const auto root = dir.path();
    std::filesystem::create_directories(root / "LWPFiles" / "EXAMPLES");
    test::writeText(root / "LWPFiles" / "EXAMPLES" / "STOCK35", "x");
    const auto untitled = root / "LWPFiles" / "My-Cars" / "Untitled";
    // A stored path with an LWPFiles component (in any case) is moved under root/LWPFiles. An
    // entry that exists on disk takes its on-disk case, so "examples\\stock35" becomes
    // EXAMPLES/STOCK35. ".." components cannot climb above the library. A POSIX absolute path
    // without LWPFiles is kept. A folder-only, drive-only, relative, empty or blank path falls
    // back to My-Cars/Untitled.
    const std::vector<std::pair<std::string, std::filesystem::path>> cases{
        {"C:\\LWPPRO\\LWPFILES\\examples\\stock35", root / "LWPFiles" / "EXAMPLES" / "STOCK35"},
        {"c:/old/LWPFiles/My-Cars/NOVA", root / "LWPFiles" / "My-Cars" / "NOVA"},
        {"/other/computer/LWPFiles/EXAMPLES/STOCK35", root / "LWPFiles" / "EXAMPLES" / "STOCK35"},
        {(root / "LWPFiles" / "EXAMPLES" / "STOCK35").string(), root / "LWPFiles" / "EXAMPLES" / "STOCK35"},
        {"/mnt/usb/cars/nova", "/mnt/usb/cars/nova"},
        {"C:\\LWP\\LWPFiles\\..\\..\\..\\etc\\passwd", root / "LWPFiles" / "etc" / "passwd"},
        {"C:\\LWP\\LWPFiles\\", untitled},
        {"A:\\NOVA", untitled},
        {"relative\\name", untitled},
        {"", untitled},
        {"   ", untitled},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(mapStoredVehiclePath(stored, root), expected);
    }
}

// "..." is accepted but "." and ".." are not. A separator, a drive colon or a control character
// also makes a name unsafe.
TEST(FilePaths, SafeFileNamesStayInTheirFolder) {
    for (const char* ok : {"STOCK", "BB454.ENG", "my engine", "..."})
        EXPECT_TRUE(isSafeFileName(ok)) << ok;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "C:X", "/etc/passwd", "x\ry", "\t"})
        EXPECT_FALSE(isSafeFileName(bad)) << bad;
}

} // namespace
} // namespace lw::files
