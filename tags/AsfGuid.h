#pragma once
// ASF object GUIDs, written in their standard text form and stored as they appear in a file.
#include <array>
#include <cstdint>

namespace tavrix {

using AsfGuid = std::array<std::uint8_t, 16>;

namespace asf_detail {
constexpr std::uint8_t HexDigit(char c) {
  return static_cast<std::uint8_t>(c <= '9' ? c - '0' : (c >= 'a' ? c - 'a' + 10 : c - 'A' + 10));
}
constexpr std::uint8_t HexByte(const char* text, int at) {
  return static_cast<std::uint8_t>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1]));
}
}  // namespace asf_detail

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX": the first three groups little-endian, the rest as written.
consteval AsfGuid GuidFromText(const char (&text)[37]) {
  using asf_detail::HexByte;
  return {HexByte(text, 6),  HexByte(text, 4),  HexByte(text, 2),  HexByte(text, 0),
          HexByte(text, 11), HexByte(text, 9),  HexByte(text, 16), HexByte(text, 14),
          HexByte(text, 19), HexByte(text, 21), HexByte(text, 24), HexByte(text, 26),
          HexByte(text, 28), HexByte(text, 30), HexByte(text, 32), HexByte(text, 34)};
}

inline constexpr AsfGuid kAsfHeaderObject = GuidFromText("75B22630-668E-11CF-A6D9-00AA0062CE6C");
inline constexpr AsfGuid kAsfExtendedContentDescription =
    GuidFromText("D2D0A440-E307-11D2-97F0-00A0C95EA850");
inline constexpr AsfGuid kAsfContentDescription = GuidFromText("75B22633-668E-11CF-A6D9-00AA0062CE6C");
inline constexpr AsfGuid kAsfStreamProperties = GuidFromText("B7DC0791-A9B7-11CF-8EE6-00C00C205365");
inline constexpr AsfGuid kAsfHeaderExtension = GuidFromText("5FBF03B5-A92E-11CF-8EE3-00C00C205365");
inline constexpr AsfGuid kAsfMetadata = GuidFromText("C5F8CBEA-5BAF-4877-8467-AA8C44FA4CCA");
inline constexpr AsfGuid kAsfMetadataLibrary = GuidFromText("44231C94-9498-49D1-A141-1D134E457054");
inline constexpr AsfGuid kAsfAudioMedia = GuidFromText("F8699E40-5B4D-11CF-A8FD-00805F5C442B");

}  // namespace tavrix
