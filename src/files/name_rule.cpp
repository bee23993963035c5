/*
 * Checks typed file and folder names against a fixed set of forbidden characters and a length
 * limit counted in UTF-8 characters, and decides whether a full path names an existing file, a new
 * one or an unusable one. applyNameRule tells the user about a forbidden character and asks about
 * a shortened name; applyNameRuleSilent reaches the same outcome with no dialogs. testExistence
 * adds the invalid-name message on top of existenceOf. Refusals come back as the empty text or
 * kForbiddenNameMarker, which callers must check before using the name.
 */
#include "files/name_rule.h"

#include "base/os.h"
#include "base/prompter.h"

namespace lw::files {

namespace {

// The order characters are tested in decides which one is reported: in "a?b/c" the slash is named,
// not the question mark.
constexpr std::string_view kForbiddenOrder = "\\/:|><*?\"";

std::string crs(int n) {
    return std::string(static_cast<size_t>(n), base::kCr);
}

// Byte length of the first n characters of UTF-8 text, so a cut never splits a character.
size_t bytesOfFirstChars(std::string_view s, size_t n) {
    // Counts lead bytes, those not of the form 10xxxxxx, and returns the byte where character n+1
    // starts: for "aéb" with n 2, é takes bytes 1 and 2, so the cut ends at byte 3.
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80) {
            if (chars == n) return i;
            ++chars;
        }
    }
    // Text of n or fewer characters keeps all its bytes.
    return s.size();
}

size_t charCount(std::string_view s) {
    size_t n = 0;
    for (char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

char forbiddenCharacterOf(std::string_view name) {
    for (char c : kForbiddenOrder)
        if (name.find(c) != std::string_view::npos) return c;
    return 0;
}

std::string applyNameRule(std::string_view name, std::string_view kindWord, base::Prompter& prompter) {
    // The forbidden characters are checked before the length, so a long name holding one is
    // refused outright and never offered a shortened form.
    if (const char c = forbiddenCharacterOf(name)) {
        prompter.message("The name you entered:" + crs(2) + "      " + std::string(name) + crs(2) +
                         "Can not be used because it contains this character:" + crs(2) + "      " +
                         std::string(1, c) + crs(2) + "Enter a different name.");
        return std::string(kForbiddenNameMarker);
    }
    // The limit is in characters, not bytes, so a name of 40 accented letters still passes.
    if (charCount(name) > kMaxNameLength) {
        const std::string cut(name.substr(0, bytesOfFirstChars(name, kMaxNameLength)));
        const std::string kind(kindWord);
        const base::Answer a = prompter.ask(base::Prompt{
            kind + " Name Had To Be Changed",
            "To possibly be a valid " + kind + " Name, your entry had to be changed to:" + crs(2) +
                "        " + cut + crs(2) + "Do you want to use this name?",
            base::Buttons::YesNoCancel, base::Icon::None, 1});
        // Only Yes takes the shortened name; No and Cancel both give the empty text.
        return a == base::Answer::Yes ? cut : std::string();
    }
    return std::string(name);
}

std::string applyNameRuleSilent(std::string_view name) {
    if (forbiddenCharacterOf(name)) return std::string(kForbiddenNameMarker);
    if (charCount(name) > kMaxNameLength) return {};
    return std::string(name);
}

std::string invalidFileNameText() {
    return "You have entered an invalid file name." + crs(2) +
           "File names must be from 1 to 11 characters long.  If you use a period (.), there can be no more "
           "than 8 characters before the period and no more than 3 characters after the period." +
           crs(2) + "Names must not include spaces or these characters:" + crs(2) +
           "/ \\ [ ] : | < > + = ; , * ?";
}

Existence existenceOf(const std::filesystem::path& fullPath) {
    const std::string p = fullPath.string();
    // An empty path or one holding a NUL byte is refused before the file system is asked.
    if (p.empty() || p.find('\0') != std::string::npos) return Existence::InvalidName;
    const base::PathKind kind = base::probePath(fullPath);
    // A folder is no file: this also covers the names "." and "..".
    if (kind == base::PathKind::File) return Existence::Exists;
    if (kind == base::PathKind::Folder || kind == base::PathKind::BadName) return Existence::InvalidName;
    if (kind == base::PathKind::Missing) {
        // A missing file is new; a missing folder above it makes the name unusable.
        std::error_code ec;
        const auto parent = fullPath.parent_path();
        // A bare file name has no parent, so the current directory is checked instead.
        return std::filesystem::is_directory(parent.empty() ? "." : parent, ec) ? Existence::New
                                                                                : Existence::InvalidName;
    }
    // Any other kind of path counts as new.
    return Existence::New;
}

Existence testExistence(const std::filesystem::path& fullPath, base::Prompter& prompter) {
    const Existence e = existenceOf(fullPath);
    // Only an invalid name is reported; Exists and New pass silently.
    if (e == Existence::InvalidName)
        prompter.message(invalidFileNameText(), "Invalid File Name", base::Icon::Warning);
    return e;
}

} // namespace lw::files
