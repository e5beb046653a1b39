#pragma once
// The tag readers' own text conversions. Their byte rules differ from the general conversions of
// platform/CodePage.h (a lone high byte is dropped or kept in place, not replaced), so they live
// in their own namespace.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrix::tags {

// The readers' walk over UTF-8 bytes: a byte below 0x80, and any byte in the last position, goes
// to `onByte` as it is; a two- or three-byte sequence goes to `onCharacter` as one 16-bit
// character (a longer lead is read as a three-byte one); a byte that forms nothing is dropped.
template <typename OnByte, typename OnCharacter>
void WalkUtf8(std::string_view text, OnByte onByte, OnCharacter onCharacter) {
  const auto byteAt = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto isContinuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b0 = byteAt(i);
    if (b0 < 0x80 || i + 1 == n) {
      onByte(b0);
      i += 1;
      continue;
    }
    const unsigned char b1 = byteAt(i + 1);
    if ((b0 & 0xE0) == 0xC0 && isContinuation(b1)) {
      onCharacter(static_cast<char16_t>(((b0 & 0x1F) << 6) | (b1 & 0x3F)));
      i += 2;
    } else if (b0 >= 0xE0 && i + 2 < n && isContinuation(b1) && isContinuation(byteAt(i + 2))) {
      const std::uint32_t c = ((b0 & 0x1Fu) << 12) | ((b1 & 0x3Fu) << 6) | (byteAt(i + 2) & 0x3Fu);
      onCharacter(static_cast<char16_t>(c & 0xFFFF));
      i += 3;
    } else {
      i += 1;  // a lone continuation byte, or a lead byte without its continuation
    }
  }
}

// UTF-8 bytes (a terminating zero included by the caller when it wants one) to the ANSI code page,
// one output byte per character formed; lone or broken high bytes are dropped, except in the last
// position, which is copied whatever its value. Nothing when `text` is empty.
std::optional<std::string> Utf8ToAnsi(std::string_view text);

// A UTF-16 text to the ANSI code page; characters without a form become the default character.
// Nothing when `text` is absent.
std::optional<std::string> WideToAnsi(const std::optional<std::u16string>& text);

// UTF-16 bytes, two to a unit, up to the first zero unit; an odd last byte is left out.
std::u16string DecodeUtf16(std::span<const std::uint8_t> bytes, bool bigEndian);

// The text up to its first zero character, as a zero-terminated text reads.
std::string UpToZero(std::string_view text);
std::u16string UpToZero(std::u16string_view text);

}  // namespace tavrix::tags
