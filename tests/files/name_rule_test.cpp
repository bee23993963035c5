/*
 * Checks the name rule that every user-entered name goes through, and the existence check made
 * before writing. applyNameRule reports the first forbidden character it tests for, and offers a
 * name cut to 40 characters with Yes/No/Cancel. applyNameRuleSilent gives the same results without
 * asking. existenceOf sorts a target path into Exists, New or InvalidName, and testExistence adds
 * a warning prompt only for InvalidName.
 */
#include "files/name_rule.h"

#include <gtest/gtest.h>

#include "base/prompter.h"
#include "support/test_support.h"

namespace lw::files {
namespace {

using base::Answer;

using test::cr2;

// The reported character follows the rule's own order of checks. For example, "a:b\\c" reports '\'
// even though ':' comes first in the name. A refused name returns kForbiddenNameMarker after one
// untitled prompt.
TEST(NameRule, ForbiddenCharactersAreFoundInTestOrderNotNameOrder) {
    struct Case {
        const char* name;
        char named;
    } cases[] = {
        {"A/B", '/'},    {"A?*", '*'},     // '*' is tested before '?'
        {"x\"y|z", '|'}, {"a:b\\c", '\\'}, // '\' comes first of all
        {"<>", '>'},     {"plain name", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(forbiddenCharacterOf(c.name), c.named) << c.name;
        test::ScriptedPrompter p;
        const std::string got = applyNameRule(c.name, "Vehicle", p);
        if (c.named) {
            EXPECT_EQ(got, kForbiddenNameMarker) << c.name;
            ASSERT_EQ(p.asked().size(), 1u);
            EXPECT_EQ(p.asked()[0].title, "");
            EXPECT_EQ(p.asked()[0].text, "The name you entered:" + cr2() + "      " + c.name + cr2() +
                                             "Can not be used because it contains this character:" + cr2() +
                                             "      " + std::string(1, c.named) + cr2() +
                                             "Enter a different name.");
        } else {
            EXPECT_EQ(got, c.name); // a space passes the rule
            EXPECT_TRUE(p.asked().empty());
        }
    }
}

TEST(NameRule, LongNameIsOfferedCutToFortyCharacters) {
    const std::string name45 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs";
    ASSERT_EQ(name45.size(), 45u);
    const std::string cut = name45.substr(0, 40);
    // Only Yes returns the cut name; No and Cancel both return an empty string. The prompt title
    // and text put the kind name in.
    for (Answer a : {Answer::Yes, Answer::No, Answer::Cancel}) {
        test::ScriptedPrompter p({a});
        const std::string got = applyNameRule(name45, "Dial In", p);
        EXPECT_EQ(got, a == Answer::Yes ? cut : "");
        ASSERT_EQ(p.asked().size(), 1u);
        EXPECT_EQ(p.asked()[0].title, "Dial In Name Had To Be Changed");
        EXPECT_EQ(p.asked()[0].text, "To possibly be a valid Dial In Name, your entry had to be changed to:" +
                                         cr2() + "        " + cut + cr2() + "Do you want to use this name?");
        EXPECT_EQ(p.asked()[0].buttons, base::Buttons::YesNoCancel);
    }
    // Exactly 40 passes untouched; the silent variant refuses a long name without asking.
    test::ScriptedPrompter p;
    // A 40-character name is within the limit, so it passes without a question. The silent variant
    // returns "" for an over-long name, the marker for a forbidden character, and the name itself
    // otherwise.
    EXPECT_EQ(applyNameRule(cut, "Vehicle", p), cut);
    EXPECT_TRUE(p.asked().empty());
    EXPECT_EQ(applyNameRuleSilent(name45), "");
    EXPECT_EQ(applyNameRuleSilent("a*b"), kForbiddenNameMarker);
    EXPECT_EQ(applyNameRuleSilent("My-Cars"), "My-Cars");
}

// The name is 41 two-byte characters, 82 bytes. Keeping 80 bytes means the cut counts characters,
// keeping 40 whole ones instead of 40 bytes.
TEST(NameRule, CutNeverSplitsACharacter) {
    std::string name;
    for (int i = 0; i < 41; ++i)
        name += "\xC3\xA9"; // é
    test::ScriptedPrompter p({Answer::Yes});
    const std::string got = applyNameRule(name, "Vehicle", p);
    EXPECT_EQ(got.size(), 80u);
}

TEST(ExistenceTest, ExistsNewAndInvalid) {
    test::TempDir dir;
    test::writeText(dir.path() / "CAR1", "x");
    std::filesystem::create_directories(dir.path() / "sub");
    // A folder, "." or "..", a missing or non-folder parent, and a 300-character name are all
    // InvalidName rather than New.
    EXPECT_EQ(existenceOf(dir.path() / "CAR1"), Existence::Exists);
    EXPECT_EQ(existenceOf(dir.path() / "my car"), Existence::New);
    EXPECT_EQ(existenceOf(dir.path() / "sub"), Existence::InvalidName);
    EXPECT_EQ(existenceOf(dir.path() / "."), Existence::InvalidName);
    EXPECT_EQ(existenceOf(dir.path() / ".."), Existence::InvalidName);
    EXPECT_EQ(existenceOf(dir.path() / "nofolder" / "X"), Existence::InvalidName);
    EXPECT_EQ(existenceOf(dir.path() / "CAR1" / "X"), Existence::InvalidName); // ENOTDIR
    EXPECT_EQ(existenceOf(dir.path() / std::string(300, 'a')), Existence::InvalidName);
#ifdef _WIN32
    const Existence reserved = Existence::InvalidName; // characters Windows keeps for itself
#else
    const Existence reserved = Existence::New;
#endif
    EXPECT_EQ(existenceOf(dir.path() / "A?B"), reserved);
    EXPECT_EQ(existenceOf(dir.path() / "A|B"), reserved);

    // Only InvalidName produces a prompt, whose text lists the characters to avoid. Exists and New
    // return silently.
    test::ScriptedPrompter p;
    EXPECT_EQ(testExistence(dir.path() / "sub", p), Existence::InvalidName);
    ASSERT_EQ(p.asked().size(), 1u);
    EXPECT_EQ(p.asked()[0].title, "Invalid File Name");
    EXPECT_EQ(p.asked()[0].icon, base::Icon::Warning);
    EXPECT_EQ(p.asked()[0].text.substr(0, 38), "You have entered an invalid file name.");
    EXPECT_NE(p.asked()[0].text.find("/ \\ [ ] : | < > + = ; , * ?"), std::string::npos);
    p.clear();
    EXPECT_EQ(testExistence(dir.path() / "CAR1", p), Existence::Exists);
    EXPECT_EQ(testExistence(dir.path() / "new", p), Existence::New);
    EXPECT_TRUE(p.asked().empty());
}

} // namespace
} // namespace lw::files
