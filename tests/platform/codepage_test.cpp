#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>
#include <optional>
#include <set>

namespace tavrix {
namespace {

// Sets (or clears) an environment variable for the life of the object.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvGuard() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string Byte(int b) {
  return std::string(1, static_cast<char>(b));
}

const int kSingleBytePages[] = {kCodePage1251, kCodePage866};

TEST(CodePageTest, EveryByteRoundTripsThroughUtf16) {
  for (int page : kSingleBytePages) {
    std::set<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
      std::u16string wide = ToWide(Byte(b), page);
      ASSERT_EQ(wide.size(), 1u) << page << " byte " << b;
      EXPECT_TRUE(seen.insert(wide[0]).second)
          << page << ": two bytes give U+" << std::hex << static_cast<int>(wide[0]);
      bool usedDefault = true;
      EXPECT_EQ(FromWide(wide, page, &usedDefault), Byte(b)) << page << " byte " << b;
      EXPECT_FALSE(usedDefault);
      // And the UTF-8 form comes back to the same byte.
      std::string utf8 = FromWide(wide, kCodePageUtf8);
      EXPECT_EQ(FromWide(ToWide(utf8, kCodePageUtf8), page), Byte(b));
    }
  }
}

TEST(CodePageTest, LowerHalfIsAscii) {
  for (int page : kSingleBytePages)
    for (int b = 0; b < 128; ++b) EXPECT_EQ(ToWide(Byte(b), page), std::u16string(1, char16_t(b)));
}

// Every assigned byte agrees with the system's own converter, where it has these pages.
TEST(CodePageTest, TablesAgreeWithIconv) {
  struct Page {
    int codePage;
    const char* iconvName;
  };
  const Page pages[] = {{kCodePage1251, "CP1251"}, {kCodePage866, "CP866"}};
  for (const auto& page : pages) {
    iconv_t cd = iconv_open("UTF-16LE", page.iconvName);
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "iconv lacks " << page.iconvName;
    for (int b = 0x80; b < 0x100; ++b) {
      char in = static_cast<char>(b);
      char out[8];
      char* inPtr = &in;
      char* outPtr = out;
      std::size_t inLeft = 1, outLeft = sizeof out;
      if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        continue;  // unassigned there (0x98 of 1251)
      }
      char16_t expected = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                                (static_cast<unsigned char>(out[1]) << 8));
      EXPECT_EQ(ToWide(Byte(b), page.codePage)[0], expected) << page.iconvName << " byte " << b;
    }
    iconv_close(cd);
  }
}

TEST(CodePageTest, UnassignedByteOf1251MapsConsistently) {
  EXPECT_EQ(ToWide("\x98", kCodePage1251), u"\u0098");
  EXPECT_EQ(FromWide(u"\u0098", kCodePage1251), "\x98");
}

struct SampleCase {
  int codePage;
  const char* bytes;
  const char* utf8;
};

TEST(CodePageTest, CyrillicTextToUtf8AndBack) {
  const SampleCase cases[] = {
      {kCodePage1251, "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!", "Привет, мир!"},
      {kCodePage1251, "\xA8\xB8\xB9 \xAB\xBB \x96\x97 \x88", "Ёё№ «» –— €"},
      {kCodePage1251, "\xD3\xE4\xE0\xEB\xFF\xF2\xFC \xE8\xF1\xF5\xEE\xE4\xED\xE8\xEA", "Удалять исходник"},
      {kCodePage866, "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0!", "Привет, мир!"},
      {kCodePage866, "\xF0\xF1\xFC \xC9\xCD\xBB\xB0", "Ёё№ ╔═╗░"},
  };
  for (const auto& c : cases) {
    std::u16string wide = ToWide(c.bytes, c.codePage);
    EXPECT_EQ(FromWide(wide, kCodePageUtf8), c.utf8) << c.codePage;
    EXPECT_EQ(FromWide(ToWide(c.utf8, kCodePageUtf8), c.codePage), c.bytes) << c.utf8;
  }
}

struct NoFormCase {
  int codePage;
  std::u16string wide;
  const char* expected;
};

TEST(CodePageTest, CharactersWithoutFormBecomeDefaultChar) {
  const NoFormCase cases[] = {
      {kCodePage866, u"a€b", "a?b"},
      {kCodePage1251, u"日本", "??"},
      {kCodePage1251, u"x\U0001F600y", "x?y"},  // a surrogate pair is one character
      {kCodePage1251, u"é", "?"},
      {kCodePage866, u"\u2591\u0098", "\xB0?"},
      {kCodePage1251, std::u16string(1, char16_t(0xD800)) + u"a", "?a"},
      {kCodePageUtf8, std::u16string(1, char16_t(0xD800)) + u"a", "?a"},
      {kCodePageUtf8, u"a" + std::u16string(1, char16_t(0xDC00)), "a?"},
      {kCodePageUtf8, std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "??"},
  };
  for (const auto& c : cases) {
    bool usedDefault = false;
    EXPECT_EQ(FromWide(c.wide, c.codePage, &usedDefault), c.expected) << c.codePage;
    EXPECT_TRUE(usedDefault);
  }
  bool usedDefault = true;
  EXPECT_EQ(FromWide(u"Ок", kCodePage866, &usedDefault), "\x8E\xAA");
  EXPECT_FALSE(usedDefault) << "the flag is cleared when every character has a form";
}

TEST(CodePageTest, FourByteUtf8IsASurrogatePair) {
  std::u16string wide = ToWide("\xF0\x9F\x8E\xB5", kCodePageUtf8);  // U+1F3B5
  EXPECT_EQ(wide, (std::u16string{char16_t(0xD83C), char16_t(0xDFB5)}));
  bool usedDefault = true;
  EXPECT_EQ(FromWide(wide, kCodePageUtf8, &usedDefault), "\xF0\x9F\x8E\xB5");
  EXPECT_FALSE(usedDefault);
  EXPECT_EQ(FromWide(ToWide("\xF4\x8F\xBF\xBF", kCodePageUtf8), kCodePageUtf8), "\xF4\x8F\xBF\xBF");
}

struct Utf8Case {
  const char* bytes;
  std::u16string wide;
};

TEST(CodePageTest, InvalidUtf8BecomesReplacementCharacters) {
  const Utf8Case cases[] = {
      {"a\x80z", u"a\uFFFDz"},  // lone continuation
      {"\xC3", u"\uFFFD"},      // cut at the end
      {"\xC3(", u"\uFFFD("},    // cut by an ASCII byte
      {"\xE2\x82", u"\uFFFD"},  // one ill-formed part
      {"\xE2\x82z", u"\uFFFDz"},
      {"\xC0\x80", u"\uFFFD\uFFFD"},                      // overlong NUL
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xFF\xFE", u"\uFFFD\uFFFD"},
      {"\xD0\x9F\xD1", u"П\uFFFD"},
      {"\xEF\xBF\xBD", u"\uFFFD"},  // a real U+FFFD stays one
  };
  for (const auto& c : cases) EXPECT_EQ(ToWide(c.bytes, kCodePageUtf8), c.wide) << c.bytes;
}

TEST(CodePageTest, EmptyText) {
  for (int page : {kCodePage1251, kCodePage866, kCodePageUtf8}) {
    EXPECT_EQ(ToWide("", page), u"");
    EXPECT_EQ(FromWide(u"", page), "");
  }
}

struct EnvCase {
  const char* value;
  int expected;
};

TEST(CodePageTest, SystemCodePagesComeFromEnvironment) {
  const EnvCase cases[] = {{nullptr, kCodePageUtf8}, {"", kCodePageUtf8},      {"1251", kCodePage1251},
                           {"866", kCodePage866},    {"65001", kCodePageUtf8}, {"1252", kCodePageUtf8},
                           {"1251x", kCodePageUtf8}, {"abc", kCodePageUtf8},   {"437", kCodePageUtf8}};
  for (const auto& c : cases) {
    EnvGuard ansi("TAVRIX_ANSI_CODEPAGE", c.value);
    EnvGuard oem("TAVRIX_OEM_CODEPAGE", c.value);
    EXPECT_EQ(AnsiCodePage(), c.expected) << (c.value ? c.value : "(unset)");
    EXPECT_EQ(OemCodePage(), c.expected) << (c.value ? c.value : "(unset)");
  }
}

TEST(CodePageTest, AnsiAndOemAreIndependent) {
  EnvGuard ansi("TAVRIX_ANSI_CODEPAGE", "1251");
  EnvGuard oem("TAVRIX_OEM_CODEPAGE", "866");
  EXPECT_EQ(AnsiCodePage(), kCodePage1251);
  EXPECT_EQ(OemCodePage(), kCodePage866);
}

TEST(CodePageTest, ShorthandsUnderRussianSystem) {
  EnvGuard ansi("TAVRIX_ANSI_CODEPAGE", "1251");
  EnvGuard oem("TAVRIX_OEM_CODEPAGE", "866");
  EXPECT_EQ(Utf8ToAnsi("Привет €"), "\xCF\xF0\xE8\xE2\xE5\xF2 \x88");
  EXPECT_EQ(Utf8ToWideToAnsi("Привет 日"), "\xCF\xF0\xE8\xE2\xE5\xF2 ?");
  EXPECT_EQ(AnsiToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2"), "Привет");
  EXPECT_EQ(OemToAnsi("\x8F\xE0\xA8\xA2\xA5\xE2 \xC9"), "\xCF\xF0\xE8\xE2\xE5\xF2 ?");
  EXPECT_EQ(WideToAnsi(u"Ёж"), "\xA8\xE6");
}

TEST(CodePageTest, ShorthandsChangeWithTheEnvironment) {
  {
    EnvGuard ansi("TAVRIX_ANSI_CODEPAGE", "866");
    EXPECT_EQ(Utf8ToAnsi("Ж"), "\x86");
  }
  {
    EnvGuard ansi("TAVRIX_ANSI_CODEPAGE", "1251");
    EXPECT_EQ(Utf8ToAnsi("Ж"), "\xC6");
  }
}

TEST(CodePageTest, ShorthandsUnderUtf8GiveValidUtf8) {
  EnvGuard ansi("TAVRIX_ANSI_CODEPAGE", nullptr);
  EnvGuard oem("TAVRIX_OEM_CODEPAGE", nullptr);
  EXPECT_EQ(Utf8ToAnsi("Привет \xF0\x9F\x8E\xB5"), "Привет \xF0\x9F\x8E\xB5");
  EXPECT_EQ(AnsiToUtf8("Привет"), "Привет");
  EXPECT_EQ(AnsiToUtf8("bad\xFF"), "bad\xEF\xBF\xBD");
  EXPECT_EQ(OemToAnsi("Ёж\xC3"), "Ёж\xEF\xBF\xBD");
  EXPECT_EQ(WideToAnsi(u"Ёж"), "Ёж");
}

}  // namespace
}  // namespace tavrix
