#pragma once
// The tag readers' own text conversions. Their byte rules differ from the general conversions of
// platform/CodePage.h (a lone high byte is dropped or kept in place, not replaced), so they live
// in their own namespace.
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::tags {

// UTF-8 bytes (a terminating zero included by the caller when it wants one) to the ANSI code page,
// one output byte per character formed; lone or broken high bytes are dropped, except in the last
// position, which is copied whatever its value. Nothing when `text` is empty.
std::optional<std::string> Utf8ToAnsi(std::string_view text);

// A UTF-16 text to the ANSI code page; characters without a form become the default character.
// Nothing when `text` is absent.
std::optional<std::string> WideToAnsi(const std::optional<std::u16string>& text);

// The text up to its first zero character, as a zero-terminated text reads.
std::string UpToZero(std::string_view text);
std::u16string UpToZero(std::u16string_view text);

}  // namespace tavrix::tags
