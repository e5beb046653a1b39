/*
 * Converts text between byte encodings with UTF-16 as the middle step: ToWide decodes, FromWide
 * encodes, and the shorthands chain the two. A built-in single-byte page is decoded by indexing
 * its upper-half table and encoded by searching a sorted reverse of that table. Any other page
 * number is handled as UTF-8. The ANSI and OEM pages come from the environment at each call, so a
 * change there affects the next conversion.
 */
#include "platform/CodePage.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "platform/CodePageTables.h"

namespace tavrix {
namespace {

constexpr char16_t kReplacementChar = u'\uFFFD';

constexpr const char* kAnsiVariable = "TAVRIX_ANSI_CODEPAGE";
constexpr const char* kOemVariable = "TAVRIX_OEM_CODEPAGE";
constexpr int kSelectableCodePages[] = {kCodePage1251, kCodePage866, kCodePageUtf8};

// The text must be a whole decimal number that names a selectable page. "1251" gives 1251, while
// "1251x" and "1252" both fall back to UTF-8.
int CodePageFromEnvironment(const char* variable) {
  const char* text = std::getenv(variable);
  // An unset variable gives null, which strtol must not receive.
  if (text == nullptr || *text == '\0') return kCodePageUtf8;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*end != '\0') return kCodePageUtf8;
  for (int page : kSelectableCodePages)
    if (value == page) return page;
  return kCodePageUtf8;
}

bool IsHighSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}
bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// Expects a value up to 0x10FFFF. U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give 0xD83D
// and its lower ten bits 0x200 give 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// Lead bytes of UTF-8 by length, with the range allowed for the second byte, so that overlong
// forms, encoded surrogates and values past U+10FFFF are refused at the earliest byte.
struct Utf8Lead {
  unsigned char first, last;  // range of the lead byte
  int length;
  unsigned char secondMin, secondMax;
};
constexpr Utf8Lead kUtf8Leads[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// Stray continuation bytes, 0xC0, 0xC1 and 0xF5 to 0xFF match no row and give nullptr.
const Utf8Lead* FindLead(unsigned char b) {
  for (const auto& lead : kUtf8Leads)
    if (b >= lead.first && b <= lead.last) return &lead;
  return nullptr;
}

// Invalid input gives one U+FFFD for each maximal ill-formed part.
std::u16string Utf8ToWide(std::string_view bytes) {
  std::u16string out;
  // One byte yields at most one UTF-16 unit, and a four-byte form yields two, so this space is
  // enough.
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    const Utf8Lead* lead = FindLead(b);
    if (lead == nullptr) {
      out.push_back(kReplacementChar);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
    char32_t c = b & (0xFF >> (lead->length + 1));
    std::size_t taken = 1;
    bool complete = true;
    for (int k = 1; k < lead->length; ++k) {
      if (i + taken >= bytes.size()) {
        complete = false;
        break;
      }
      auto next = static_cast<unsigned char>(bytes[i + taken]);
      bool allowed = k == 1 ? (next >= lead->secondMin && next <= lead->secondMax) : IsContinuation(next);
      // The refused byte is not counted in `taken`, so the next pass reads it afresh: E2 82 41
      // gives one U+FFFD and then "A".
      if (!allowed) {
        complete = false;
        break;
      }
      c = (c << 6) | (next & 0x3F);
      ++taken;
    }
    if (complete)
      AppendCodePoint(out, c);
    else
      out.push_back(kReplacementChar);
    // `taken` starts at 1, so the loop moves on even after a bad sequence.
    i += taken;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// A lone surrogate becomes '?' and sets the flag. A U+FFFD already in the text is an ordinary
// character here and is written as EF BF BD without setting it.
std::string WideToUtf8(std::u16string_view wide, bool& usedDefault) {
  std::string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    if (IsHighSurrogate(c) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
      // Joins the halves again: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
      // extra step of `i` skips the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      out.push_back(kDefaultChar);
      usedDefault = true;
      continue;
    }
    AppendUtf8(out, c);
  }
  return out;
}

// Character -> byte for the upper half of a single-byte code page, sorted by character.
using ReverseTable = std::vector<std::pair<char16_t, unsigned char>>;

// Entry i of the table stands for byte 0x80 + i. Pairs sort by character and then by byte, so if a
// character occurs twice its lowest byte is found first.
ReverseTable BuildReverse(const UpperHalf& upper) {
  ReverseTable table;
  for (std::size_t i = 0; i < upper.size(); ++i)
    table.emplace_back(upper[i], static_cast<unsigned char>(0x80 + i));
  std::sort(table.begin(), table.end());
  return table;
}

// Built once, on first use, for every built-in page.
const ReverseTable& ReverseFor(int codePage) {
  static const std::map<int, ReverseTable> tables = [] {
    std::map<int, ReverseTable> built;
    for (const auto& page : SingleByteCodePages()) built.emplace(page.codePage, BuildReverse(*page.upper));
    return built;
  }();
  // `at` throws for a page that is not built in, so callers check FindUpperHalf first, as FromWide
  // does.
  return tables.at(codePage);
}

std::u16string SingleByteToWide(std::string_view bytes, const UpperHalf& upper) {
  std::u16string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    out.push_back(b < 0x80 ? char16_t{b} : upper[b - 0x80]);
  }
  return out;
}

std::string WideToSingleByte(std::u16string_view wide, const ReverseTable& reverse, bool& usedDefault) {
  std::string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char16_t c = wide[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    // Byte 0 is the smallest second member, so the search lands on the first entry for `c` if
    // there is one.
    auto it = std::lower_bound(reverse.begin(), reverse.end(), std::pair<char16_t, unsigned char>{c, 0});
    if (it != reverse.end() && it->first == c) {
      out.push_back(static_cast<char>(it->second));
      continue;
    }
    // A surrogate pair is one character without a form: one default character for both halves.
    if (IsHighSurrogate(c) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) ++i;
    out.push_back(kDefaultChar);
    usedDefault = true;
  }
  return out;
}

}  // namespace

int AnsiCodePage() {
  return CodePageFromEnvironment(kAnsiVariable);
}
int OemCodePage() {
  return CodePageFromEnvironment(kOemVariable);
}

// Code pages other than the built-in single-byte ones are read as UTF-8.
std::u16string ToWide(std::string_view bytes, int codePage) {
  if (const UpperHalf* upper = FindUpperHalf(codePage)) return SingleByteToWide(bytes, *upper);
  return Utf8ToWide(bytes);
}

std::string FromWide(std::u16string_view wide, int codePage, bool* usedDefault) {
  // The encoders only ever set this flag, so it has to start false. The caller's flag is then
  // overwritten either way and reports this call alone.
  bool defaulted = false;
  std::string out;
  if (FindUpperHalf(codePage) != nullptr)
    out = WideToSingleByte(wide, ReverseFor(codePage), defaulted);
  else
    out = WideToUtf8(wide, defaulted);
  if (usedDefault != nullptr) *usedDefault = defaulted;
  return out;
}

std::string WideToAnsi(std::u16string_view wide) {
  return FromWide(wide, AnsiCodePage());
}

// With both system pages at 65001 this is still no plain copy: ill-formed bytes come back as an
// encoded U+FFFD.
std::string OemToAnsi(std::string_view oem) {
  return FromWide(ToWide(oem, OemCodePage()), AnsiCodePage());
}

std::string Utf8ToWideToAnsi(std::string_view utf8) {
  return FromWide(ToWide(utf8, kCodePageUtf8), AnsiCodePage());
}

std::string AnsiToUtf8(std::string_view ansi) {
  return FromWide(ToWide(ansi, AnsiCodePage()), kCodePageUtf8);
}

std::string Utf8ToAnsi(std::string_view utf8) {
  return Utf8ToWideToAnsi(utf8);
}

}  // namespace tavrix
