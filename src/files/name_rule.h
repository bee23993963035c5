// The one rule every typed file or folder name goes through, and the existence test of a full path that
// decides between replacing a file, refusing an invalid name and saving a new one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/prompter.h"

namespace lw::base {
class Prompter;
}

namespace lw::files {

// What the name rule gives for a name holding a forbidden character.
inline constexpr std::string_view kForbiddenNameMarker = "-~~~999";
constexpr int kMaxNameLength = 40;

// The accepted name, the empty text (rejected, or the shortened name declined) or kForbiddenNameMarker.
// kindWord names the kind in the question about a shortened name ("Vehicle", "Folder", ...).
std::string applyNameRule(std::string_view name, std::string_view kindWord, base::Prompter& prompter);
// The same without messages: a long name gives the empty text.
std::string applyNameRuleSilent(std::string_view name);

// The first forbidden character in the test order, or 0.
char forbiddenCharacterOf(std::string_view name);

enum class Existence { Exists, InvalidName, New };

// Whether a file can be opened at fullPath; no message.
Existence existenceOf(const std::filesystem::path& fullPath);
// The same, telling the user when the name is invalid.
Existence testExistence(const std::filesystem::path& fullPath, base::Prompter& prompter);

// The message of an invalid name (title "Invalid File Name", warning icon).
std::string invalidFileNameText();

} // namespace lw::files
