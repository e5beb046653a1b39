#include "tags/TagTextConversion.h"

#include <cstdint>

#include "platform/CodePage.h"

namespace tavrix::tags {
namespace {

bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// One formed character as the byte(s) of the ANSI code page; "?" when it has no form there.
void AppendCharacter(std::string& out, char16_t c) {
  bool usedDefault = false;
  const std::string bytes = FromWide(std::u16string_view(&c, 1), AnsiCodePage(), &usedDefault);
  if (usedDefault || bytes.empty()) {
    out.push_back(kDefaultChar);
  } else {
    out += bytes;
  }
}

}  // namespace

std::optional<std::string> Utf8ToAnsi(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80 || i + 1 == n) {
      out.push_back(text[i]);
      i += 1;
      continue;
    }
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    if ((b0 & 0xE0) == 0xC0 && IsContinuation(b1)) {
      AppendCharacter(out, static_cast<char16_t>(((b0 & 0x1F) << 6) | (b1 & 0x3F)));
      i += 2;
      continue;
    }
    if (b0 >= 0xE0 && i + 2 < n && IsContinuation(b1) &&
        IsContinuation(static_cast<unsigned char>(text[i + 2]))) {
      const auto b2 = static_cast<unsigned char>(text[i + 2]);
      const std::uint32_t c = ((b0 & 0x1Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
      AppendCharacter(out, static_cast<char16_t>(c & 0xFFFF));
      i += 3;
      continue;
    }
    i += 1;  // a lone continuation byte, or a lead byte without its continuation
  }
  return out;
}

std::optional<std::string> WideToAnsi(const std::optional<std::u16string>& text) {
  if (!text) return std::nullopt;
  return FromWide(UpToZero(*text), AnsiCodePage());
}

std::string UpToZero(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

std::u16string UpToZero(std::u16string_view text) {
  return std::u16string(text.substr(0, text.find(u'\0')));
}

}  // namespace tavrix::tags
