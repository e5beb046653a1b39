#pragma once
// Cutting a UTF-8 text to a number of whole characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix {

// The first `maxChars` characters of `text`; a character is never cut in half.
inline std::string Utf8Prefix(std::string_view text, std::size_t maxChars) {
  std::size_t end = 0;
  std::size_t chars = 0;
  while (end < text.size()) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
      if (chars == maxChars) break;
      ++chars;
    }
    ++end;
  }
  return std::string(text.substr(0, end));
}

}  // namespace tavrix
