#pragma once
// Conversions between single-byte code pages, UTF-8 and UTF-16.
#include <string>
#include <string_view>

namespace tavrix {

inline constexpr int kCodePageUtf8 = 65001;
inline constexpr int kCodePage1251 = 1251;
inline constexpr int kCodePage866 = 866;
inline constexpr char kDefaultChar = '?';

// The system ANSI and OEM code pages: 65001 unless TAVRIX_ANSI_CODEPAGE / TAVRIX_OEM_CODEPAGE
// name 1251, 866 or 65001 (read at each call, so tests can set them).
int AnsiCodePage();
int OemCodePage();

// Bytes in `codePage` to UTF-16. Invalid UTF-8 sequences become U+FFFD.
std::u16string ToWide(std::string_view bytes, int codePage);
// UTF-16 to bytes in `codePage`; characters without a form become kDefaultChar (and set
// *usedDefault). Lone surrogates count as having no form.
std::string FromWide(std::u16string_view wide, int codePage, bool* usedDefault = nullptr);

// Shorthands over the system code pages.
std::string WideToAnsi(std::u16string_view wide);
std::string OemToAnsi(std::string_view oem);
std::string Utf8ToWideToAnsi(std::string_view utf8);
// Text in the ANSI code page to UTF-8 (for showing and printing).
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace tavrix
