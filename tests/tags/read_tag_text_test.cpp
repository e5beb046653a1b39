// Parsing the tag listing "tagbuf.txt", and the listing's own UTF-8 conversion.
#include <gtest/gtest.h>

#include <ostream>

#include "tags/ReadTagText.h"
#include "tags/TagTextConversion.h"
#include "tests/support/TestSupport.h"
#include "tests/tags/TagBytes.h"
#include "tests/tags/TagValues.h"

namespace tavrix {
namespace {

using namespace test;

struct ListingCase {
  const char* name;
  std::string listing;
  bool oemText;
  const char* ansiCodePage;
  const char* oemCodePage;
  Values values;
};

void PrintTo(const ListingCase& c, std::ostream* os) {
  *os << c.name;
}

const ListingCase kCases[] = {
    {"EveryKey",
     "Title: T\r\nArtist: Ar\r\nAlbum: Al\r\nYear: 1999\r\nTrack: 7/12\r\nGenre: Rock\r\nComment: C\r\n",
     true, nullptr, nullptr, Values{"T", "Ar", "Al", "1999", "7/12", "Rock", "C"}},
    {"KeysFoundInAnyOrder", "Comment: C\r\nGenre: G\r\nTitle: T\r\n", false, nullptr, nullptr,
     Slots({{kTagTitle, "T"}, {kTagGenre, "G"}, {kTagComment, "C"}})},
    {"TrackCutAtItsFirstBlank", "Track: 7 (of 12)\r\n", true, nullptr, nullptr, Slots({{kTagTrack, "7"}})},
    {"TrackTrimmedBeforeTheCut", "Track: \t 3 / 12 \r\n", true, nullptr, nullptr, Slots({{kTagTrack, "3"}})},
    {"ValuesTrimmedOfBlanksAndTabs", "Title:\t  T x \t\r\n", true, nullptr, nullptr,
     Slots({{kTagTitle, "T x"}})},
    {"KeyLetterCaseMatters", "title: T\r\nTITLE: U\r\n", true, nullptr, nullptr, Values{}},
    {"EmptyValueIsPresent", "Title:\r\nComment:\r\n", true, nullptr, nullptr,
     Slots({{kTagTitle, ""}, {kTagComment, ""}})},
    {"CommentLinesJoinedFromCrCrLf", "Comment: first\r\r\nsecond\r\nTitle: T\r\n", true, nullptr, nullptr,
     Slots({{kTagTitle, "T"}, {kTagComment, "first\r\nsecond"}})},
    {"CommentOfThreeLines", "Comment: a\r\r\nb\r\r\nc\r\nYear: 1\r\n", false, nullptr, nullptr,
     Slots({{kTagYear, "1"}, {kTagComment, "a\r\nb\r\nc"}})},
    {"LastFieldWithoutLineEndRunsToTheEnd", "Title: T\r\nComment: last one", true, nullptr, nullptr,
     Slots({{kTagTitle, "T"}, {kTagComment, "last one"}})},
    {"LastSingleLineFieldWithoutLineEnd", "Genre: Rock", true, nullptr, nullptr,
     Slots({{kTagGenre, "Rock"}})},
    {"ListingReadUpToAZeroByte", std::string("Title: T\r\n\0Artist: A\r\n", 22), true, nullptr, nullptr,
     Slots({{kTagTitle, "T"}})},
    {"EmptyListing", "", true, nullptr, nullptr, Values{}},
    {"OemValuesConvertedToAnsi",
     // "Привет" in code page 866, read as 1251.
     "Title: \x8F\xE0\xA8\xA2\xA5\xE2\r\nComment: \x8F\xE0\xA8\xA2\xA5\xE2\r\n", true, "1251", "866",
     Slots({{kTagTitle, "\xCF\xF0\xE8\xE2\xE5\xF2"}, {kTagComment, "\xCF\xF0\xE8\xE2\xE5\xF2"}})},
    {"TgListingUtf8CommentUnder1251",
     // D0 94 is one letter, C4 in 1251; the lone 80 is dropped. Other values stay as listed.
     "Title: \xC4\r\nComment: \xD0\x94\x80x\r\n", false, "1251", nullptr,
     Slots({{kTagTitle, "\xC4"}, {kTagComment, "\xC4x"}})},
    {"AccentedLatinListingByDefault", "Title: Café Déjà Vu\r\nArtist: Motörhead\r\nComment: ÿ\r\n", true,
     nullptr, nullptr, Slots({{kTagTitle, "Café Déjà Vu"}, {kTagArtist, "Motörhead"}, {kTagComment, "ÿ"}})},
    {"AccentedLatinUtf8ListingUnder1251", "Title: Café\r\nComment: Déjà\r\n", true, "1251", nullptr,
     Slots({{kTagTitle, "Caf?"}, {kTagComment, "D?j?"}})},
    {"TgListingAccentedLatinCommentByDefault", "Title: Beyoncé\r\nComment: Café\r\n", false, nullptr, nullptr,
     Slots({{kTagTitle, "Beyoncé"}, {kTagComment, "Café"}})},
    {"TgListingAccentedLatinCommentUnder1251", "Comment: Café\r\n", false, "1251", nullptr,
     Slots({{kTagComment, "Caf?"}})},
    {"TgListingUtf8CommentByDefault", "Comment: Привет\r\n", false, nullptr, nullptr,
     Slots({{kTagComment, "Привет"}})},
};

class ParseTagTextTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ParseTagTextTest, Values) {
  const ListingCase& c = GetParam();
  CodePages pages(c.ansiCodePage, c.oemCodePage);
  TagSet tagSet;
  tagSet[kTagAlbum] = "stale";
  ParseTagText(c.listing, tagSet, c.oemText);
  ExpectValues(tagSet, c.values);
}

INSTANTIATE_TEST_SUITE_P(Listings, ParseTagTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadTagTextTest, ReadsTheFileAndClearsEverySlotWhenItIsMissing) {
  TempDir dir;
  WriteFile(dir / "tagbuf.txt", "Title: T\r\nYear: 2001\r\n");
  TagSet tagSet;
  ReadTagText(dir / "tagbuf.txt", tagSet, true);
  ExpectValues(tagSet, Slots({{kTagTitle, "T"}, {kTagYear, "2001"}}));

  ReadTagText(dir / "missing.txt", tagSet, true);
  ExpectValues(tagSet, Values{});
}

struct Utf8Case {
  const char* name;
  std::string input;
  const char* ansiCodePage;
  std::optional<std::string> output;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << c.name;
}

const Utf8Case kUtf8Cases[] = {
    {"EmptyGivesNothing", "", "1251", std::nullopt},
    {"AsciiAndTerminatorCopied", std::string("abc\0", 4), "1251", std::string("abc\0", 4)},
    {"TwoByteLetter", "\xD0\x94", "1251", "\xC4"},
    {"ThreeByteCharacter",
     "\xE2\x82\xAC"
     "x",
     "1251",
     "\x88"
     "x"},  // the euro sign
    {"CharacterWithoutFormBecomesQuestionMark",
     "\xE4\xB8\xAD"
     "x",
     "1251", "?x"},
    {"LoneContinuationDropped",
     "a\x80"
     "b",
     "1251", "ab"},
    {"LeadWithoutContinuationDropped",
     "a\xD0"
     "b",
     "1251", "ab"},
    {"LastByteCopiedWhateverItIs", "a\xD0", "1251", "a\xD0"},
    {"Utf8CodePageGivesTheLettersBytes", "\xD0\x94", nullptr, "\xD0\x94"},
};

class Utf8ToAnsiTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToAnsiTest, Bytes) {
  const Utf8Case& c = GetParam();
  CodePages pages(c.ansiCodePage);
  EXPECT_EQ(tags::Utf8ToAnsi(c.input), c.output);
}

INSTANTIATE_TEST_SUITE_P(Conversions, Utf8ToAnsiTest, ::testing::ValuesIn(kUtf8Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrix
