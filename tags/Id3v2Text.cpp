#include "tags/Id3v2Text.h"

#include <string_view>

#include "platform/CodePage.h"
#include "tags/TagTextConversion.h"

namespace tavrix {
namespace {

bool IsContinuation(std::uint8_t b) {
  return (b & 0xC0) == 0x80;
}

// Lead bytes form at most 16-bit characters; whatever cannot be formed is dropped, except a high
// byte in the last position, which stands for itself.
std::optional<std::u16string> DecodeUtf8(std::span<const std::uint8_t> data) {
  if (data.empty()) return std::nullopt;
  std::u16string out;
  const std::size_t n = data.size();
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b0 = data[i];
    if (b0 < 0x80 || i + 1 == n) {
      if (b0 == 0) break;
      out.push_back(b0);
      i += 1;
      continue;
    }
    const std::uint8_t b1 = data[i + 1];
    if ((b0 & 0xE0) == 0xC0 && IsContinuation(b1)) {
      out.push_back(static_cast<char16_t>(((b0 & 0x1F) << 6) | (b1 & 0x3F)));
      i += 2;
    } else if (b0 >= 0xE0 && i + 2 < n && IsContinuation(b1) && IsContinuation(data[i + 2])) {
      const std::uint32_t c = ((b0 & 0x1Fu) << 12) | ((b1 & 0x3Fu) << 6) | (data[i + 2] & 0x3Fu);
      out.push_back(static_cast<char16_t>(c & 0xFFFF));
      i += 3;
    } else {
      i += 1;
    }
  }
  return tags::UpToZero(out);
}

std::u16string DecodeUtf16(std::span<const std::uint8_t> units, bool bigEndian) {
  std::u16string out;
  for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
    const char16_t c = bigEndian ? static_cast<char16_t>((units[i] << 8) | units[i + 1])
                                 : static_cast<char16_t>(units[i] | (units[i + 1] << 8));
    if (c == 0) break;
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::optional<std::u16string> DecodeId3v2Text(std::span<const std::uint8_t> data, int& encoding) {
  if (encoding == kId3v2Utf8) return DecodeUtf8(data);
  if (encoding != kId3v2Ansi && data.size() > 2 && data[0] == 0xFF && data[1] == 0xFE) {
    encoding = kId3v2Utf16Le;
    return DecodeUtf16(data.subspan(2), false);
  }
  if (encoding != kId3v2Ansi && data.size() > 2 && data[0] == 0xFE && data[1] == 0xFF) {
    encoding = kId3v2Utf16Be;
    return DecodeUtf16(data.subspan(2), true);
  }
  encoding = kId3v2Ansi;
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  return ToWide(tags::UpToZero(bytes), AnsiCodePage());
}

}  // namespace tavrix
