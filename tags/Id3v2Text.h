#pragma once
// Decoding the text of an ID3v2 frame into UTF-16.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tavrix {

inline constexpr int kId3v2Ansi = 0;
inline constexpr int kId3v2Utf16Le = 1;  // set when the text starts with FF FE
inline constexpr int kId3v2Utf16Be = 2;  // set when the text starts with FE FF
inline constexpr int kId3v2Utf8 = 3;

// The text of `data` in the frame encoding `encoding`, up to its first zero character. UTF-8 is
// taken as it is (nothing for no bytes); any other value is settled by the byte-order mark, and
// without one the bytes are read in the ANSI code page (as ISO-8859-1 where that page is UTF-8 and
// they do not form it): `encoding` is rewritten to what was used.
std::optional<std::u16string> DecodeId3v2Text(std::span<const std::uint8_t> data, int& encoding);

}  // namespace tavrix
