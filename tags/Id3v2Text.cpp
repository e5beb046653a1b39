#include "tags/Id3v2Text.h"

#include <algorithm>
#include <string_view>

#include "platform/CodePage.h"
#include "tags/TagTextConversion.h"

namespace tavrix {
namespace {

// Whatever cannot be formed is dropped, except a high byte in the last position, which stands for
// itself; the text ends at its first zero character.
std::optional<std::u16string> DecodeUtf8(std::span<const std::uint8_t> data) {
  if (data.empty()) return std::nullopt;
  std::u16string out;
  tags::WalkUtf8(
      std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
      [&out](unsigned char b) { out.push_back(b); }, [&out](char16_t c) { out.push_back(c); });
  return tags::UpToZero(out);
}

// Encoding 0 is read in the ANSI code page. Where that page is UTF-8, bytes that do not form it
// are the ISO-8859-1 the encoding names, each byte the character of that number; bytes that do
// form it (what some taggers store in these frames) are kept as UTF-8.
std::u16string DecodeAnsi(std::string_view bytes) {
  const int codePage = AnsiCodePage();
  std::u16string wide = ToWide(bytes, codePage);
  if (codePage != kCodePageUtf8 || FromWide(wide, codePage) == bytes) return wide;
  wide.resize(bytes.size());
  std::transform(bytes.begin(), bytes.end(), wide.begin(),
                 [](char b) { return static_cast<char16_t>(static_cast<unsigned char>(b)); });
  return wide;
}

}  // namespace

std::optional<std::u16string> DecodeId3v2Text(std::span<const std::uint8_t> data, int& encoding) {
  if (encoding == kId3v2Utf8) return DecodeUtf8(data);
  if (encoding != kId3v2Ansi && data.size() > 2 && data[0] == 0xFF && data[1] == 0xFE) {
    encoding = kId3v2Utf16Le;
    return tags::DecodeUtf16(data.subspan(2), false);
  }
  if (encoding != kId3v2Ansi && data.size() > 2 && data[0] == 0xFE && data[1] == 0xFF) {
    encoding = kId3v2Utf16Be;
    return tags::DecodeUtf16(data.subspan(2), true);
  }
  encoding = kId3v2Ansi;
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  return DecodeAnsi(tags::UpToZero(bytes));
}

}  // namespace tavrix
