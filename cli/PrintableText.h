#pragma once
// Names as tavrix-cli prints them: a control character (a line break in a file name, say) is
// written as an escape, so one log line stays one line. Other text is printed as it is.
#include <string>
#include <string_view>

namespace tavrix {

// "\n", "\r", "\t" and "\e" for those; any other byte below 0x20 and 0x7F as "\xHH".
std::string EscapeControlCharacters(std::string_view text);

}  // namespace tavrix
