// Reading files that are not what they should be, and clearing what a killed write left behind.
#include "base/text_io.h"

#include <gtest/gtest.h>

#include <chrono>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "support/test_support.h"

namespace lw::base {
namespace {

TEST(ReadFile, WhatIsNoRegularFileOrFailsToReadIsRefusedWithItsReason) {
    test::TempDir dir;
    test::writeText(dir.path() / "car", "LWP-KVN*2.00\r\n");
    test::writeText(dir.path() / "big", std::string(1001, 'x'));
    struct Case {
        std::filesystem::path path;
        const char* why; // empty: read
    };
    std::vector<Case> cases = {
        {dir.path() / "car", ""},
        {dir.path(), "it is a folder"},
        {dir.path() / "big", "1001 bytes long, larger than any file of its kind (at most 1000 bytes)"},
        {dir.path() / "missing", "No such file or directory"},
    };
#ifndef _WIN32 // Windows puts no pipe or device under a path of the file system
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    // Nobody writes to the pipe: a blocking read would wait forever; /dev/zero would never end.
    for (const char* device : {"/dev/null", "/dev/zero"})
        cases.push_back({device, "not a regular file"});
    cases.push_back({dir.path() / "pipe", "not a regular file"});
#endif
    for (const auto& c : cases) {
        std::string why;
        const auto start = std::chrono::steady_clock::now();
        const auto bytes = readFile(c.path, &why, 1000);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.path;
        if (*c.why == 0) {
            EXPECT_TRUE(bytes) << c.path << ": " << why;
        } else {
            EXPECT_FALSE(bytes) << c.path;
            EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
            EXPECT_FALSE(readBytes(c.path) && c.path != dir.path() / "big") << c.path;
        }
    }
    // A read error after the open (this file reports EIO at offset 0) is a refusal, not an exception.
    if (std::filesystem::exists("/proc/self/mem")) {
        std::string why;
        EXPECT_FALSE(readFile("/proc/self/mem", &why));
        EXPECT_NE(why.find("reading it failed"), std::string::npos) << why;
    }
}

// The bytes as they are on the disk, on every system: CR LF stays CR LF, a lone CR or LF stays too, and
// a written file reads back the same.
TEST(ReadFile, LineEndsAreReadAndWrittenAsBytes) {
    test::TempDir dir;
    const std::string bytes = "LWP-KVN*2.00\r\nline\nlone\rend\x1a\r\n";
    ASSERT_TRUE(writeFileAtomic(dir.path() / "car", bytes));
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "car"), bytes.size());
    EXPECT_EQ(readBytes(dir.path() / "car"), bytes);
    EXPECT_EQ(readLines(dir.path() / "car"),
              (std::vector<std::string>{"LWP-KVN*2.00", "line", "lone\rend\x1a"}));
}

TEST(TemporaryFiles, OnlyTheWritersOwnOlderThanAMinuteAreRemoved) {
    struct Case {
        const char* name;
        bool temporary;
    } names[] = {
        {".dpcurveh.kvn.tmp123456", true},
        {".1.plt.tmp7", true},
        {"dpcurveh.kvn.tmp12", false},
        {".notes.tmp", false},
        {".car.tmpx1", false},
        {".tmp12", false},
        {"BRACKET", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(isTemporaryFileName(n.name), n.temporary) << n.name;

    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "LWHISTRY");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
    for (const auto& n : names) {
        test::writeText(dir.path() / "LWHISTRY" / n.name, "x");
        std::filesystem::last_write_time(dir.path() / "LWHISTRY" / n.name, old);
    }
    test::writeText(dir.path() / ".lwpcnfg.kvn.tmp99", "another copy writing now");
    EXPECT_EQ(removeStaleTemporaryFiles(dir.path()), 2);
    for (const auto& n : names)
        EXPECT_EQ(std::filesystem::exists(dir.path() / "LWHISTRY" / n.name), !n.temporary) << n.name;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / ".lwpcnfg.kvn.tmp99"));
}

} // namespace
} // namespace lw::base
