#pragma once
// Comparison of item texts without regard to case (Latin and Cyrillic letters of UTF-8 text).
#include <string>
#include <string_view>

namespace tavrix {

std::string FoldCase(std::string_view text);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EqualsTextNoCase(std::string_view a, std::string_view b);

}  // namespace tavrix
