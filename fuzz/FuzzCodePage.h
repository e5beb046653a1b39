#pragma once
// Lets one input byte choose the ANSI and OEM code pages, so every conversion table is reached.
#include <cstdlib>

namespace tavrix::fuzz {

inline void ChooseCodePages(unsigned char selector) {
  static const char* const kAnsi[] = {"65001", "1251"};
  static const char* const kOem[] = {"65001", "866"};
  ::setenv("TAVRIX_ANSI_CODEPAGE", kAnsi[selector & 1], 1);
  ::setenv("TAVRIX_OEM_CODEPAGE", kOem[(selector >> 1) & 1], 1);
}

}  // namespace tavrix::fuzz
