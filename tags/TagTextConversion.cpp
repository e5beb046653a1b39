#include "tags/TagTextConversion.h"

#include "platform/CodePage.h"

namespace tavrix::tags {
namespace {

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
  WalkUtf8(
      text, [&out](unsigned char b) { out.push_back(static_cast<char>(b)); },
      [&out](char16_t c) { AppendCharacter(out, c); });
  return out;
}

std::optional<std::string> WideToAnsi(const std::optional<std::u16string>& text) {
  if (!text) return std::nullopt;
  return FromWide(UpToZero(*text), AnsiCodePage());
}

std::u16string DecodeUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
  std::u16string out;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t c = bigEndian ? static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1])
                                 : static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    out.push_back(c);
  }
  return out;
}

std::string UpToZero(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

std::u16string UpToZero(std::u16string_view text) {
  return std::u16string(text.substr(0, text.find(u'\0')));
}

}  // namespace tavrix::tags
