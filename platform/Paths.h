#pragma once
// Path rules of the shell, with '/' as the separator.
#include <string>
#include <string_view>

namespace tavrix {

inline constexpr char kPathSeparator = '/';

// Text after the last separator (the whole path when there is none).
std::string FileNamePart(std::string_view path);
// Text up to and including the last separator; empty when there is none.
std::string FolderPart(std::string_view path);
// The text after the last dot of the file name; empty when there is no dot or it contains a blank.
std::string ExtensionOf(std::string_view fileName);
// The file name without the extension dot and extension (by the rule of ExtensionOf).
std::string StemOf(std::string_view fileName);
// Adds a separator at the end unless there is one already (an empty path stays empty).
std::string AddSeparator(std::string_view path);
// Joins folder and name with exactly one separator between them.
std::string PathAppend(std::string_view folder, std::string_view name);
// Removes every character of `chars` from both ends.
std::string TrimChars(std::string_view text, std::string_view chars);
// The current folder; empty when it cannot be had.
std::string CurrentFolder();
// Absolute form of a path against the current folder, without resolving links.
std::string MakeAbsolute(std::string_view path);
// Case-insensitive comparison of ASCII text.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace tavrix
