#include "app/NameOrder.h"

#include <algorithm>
#include <string>

#include "platform/CodePage.h"

namespace tavrix {
namespace {

// Upper case of one UTF-16 unit: Latin, Latin-1 and Cyrillic letters.
char16_t UpperCase(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - 0x20;
  if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) return c - 0x20;
  if (c == 0x00FF) return 0x0178;
  if (c >= 0x0430 && c <= 0x044F) return c - 0x20;
  if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
  return c;
}

std::u16string UpperWide(std::string_view name) {
  std::u16string wide = ToWide(name, kCodePageUtf8);
  std::transform(wide.begin(), wide.end(), wide.begin(), UpperCase);
  return wide;
}

}  // namespace

std::u16string NameOrderKey(std::string_view name) {
  return UpperWide(name);
}

bool NameOrderLess(std::string_view a, std::string_view b) {
  const std::u16string upperA = UpperWide(a);
  const std::u16string upperB = UpperWide(b);
  if (upperA != upperB) return upperA < upperB;
  return a < b;
}

}  // namespace tavrix
