#pragma once
// The built-in single-byte code pages: the characters of bytes 0x80..0xFF (the lower half is ASCII).
#include <array>
#include <span>

namespace tavrix {

using UpperHalf = std::array<char16_t, 128>;

struct SingleByteCodePage {
  int codePage;
  const UpperHalf* upper;
};

// Every built-in single-byte code page.
std::span<const SingleByteCodePage> SingleByteCodePages();

// The table of `codePage`, or nullptr when it is not a built-in single-byte code page.
const UpperHalf* FindUpperHalf(int codePage);

}  // namespace tavrix
