#pragma once
// The order in which the original platform's file system lists a folder: names compared code
// unit by code unit in UTF-16 after upper-casing, so "a.mp3", "B.mp3", "c.mp3" come in that order
// and "_" follows the letters.
#include <string>
#include <string_view>

namespace tavrix {

// Whether `a` is listed before `b`. Names equal without regard to case (possible here, not
// there) keep a fixed order by their bytes.
bool NameOrderLess(std::string_view a, std::string_view b);

// What NameOrderLess compares first, worked out once per name for sorting many: keys in order,
// then the names' bytes.
std::u16string NameOrderKey(std::string_view name);

}  // namespace tavrix
