#include "cli/PrintableText.h"

#include <algorithm>
#include <array>

namespace tavrix {
namespace {

struct NamedEscape {
  char byte;
  const char* escape;
};

constexpr std::array<NamedEscape, 4> kNamedEscapes{{
    {'\n', "\\n"},
    {'\r', "\\r"},
    {'\t', "\\t"},
    {'\x1b', "\\e"},
}};

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
      continue;
    }
    const auto named = std::find_if(kNamedEscapes.begin(), kNamedEscapes.end(),
                                    [c](const NamedEscape& e) { return e.byte == c; });
    if (named != kNamedEscapes.end()) {
      out += named->escape;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace tavrix
