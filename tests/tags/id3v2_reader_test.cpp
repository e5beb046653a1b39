// The ID3v2 reader on small hand-built tags: the raw block and the seven values.
#include <gtest/gtest.h>

#include <ostream>

#include "tags/Id3v2Block.h"
#include "tags/Id3v2Frames.h"
#include "tags/Id3v2Text.h"
#include "tags/TagTextConversion.h"
#include "tests/support/TestSupport.h"
#include "tests/tags/TagBytes.h"
#include "tests/tags/TagValues.h"

namespace tavrix {
namespace {

using namespace test;

constexpr const char* kPrivetUtf8 = "Привет";
constexpr const char* kPrivet1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
constexpr std::u16string_view kPrivetWide = u"Привет";

constexpr Values kNone{};

Values Title(const char* title) {
  return Slots({{kTagTitle, title}});
}

struct Id3Case {
  const char* name;
  Bytes tag;
  const char* ansiCodePage;  // nullptr: the default
  bool block;
  Values values;
};

void PrintTo(const Id3Case& c, std::ostream* os) {
  *os << c.name;
}

Bytes Padding(std::size_t n) {
  return Bytes(n, 0);
}

const Id3Case kCases[] = {
    {"Version22GivesBlockButNoValues",
     Id3Tag(2, 0, 0, Cat({B("TT2"), {0, 0, 6}, {0}, B("Title"), Padding(8)})), nullptr, true, kNone},
    {"Version23PictureFrameBeforeTitle",
     Id3Tag(3, 0, 0,
            Cat({Id3Frame(3, "APIC", Bytes(300, 0x55)), Id3Text(3, "TIT2", 0, B("Title")), Padding(16)})),
     nullptr, true, Title("Title")},
    {"Version23ExtendedHeaderSizeLeavesOutItsSizeBytes",
     Id3Tag(3, 0, 0x40, Cat({BigEndian32(6), Padding(6), Id3Text(3, "TIT2", 0, B("Title"))})), nullptr, true,
     Title("Title")},
    {"Version24FooterAndExtendedHeader",
     // The artist frame would be complete only with the footer's bytes: the walk must stop first.
     Id3Tag(4, 0, 0x50,
            Cat({Synchsafe(6),
                 {1, 0},
                 Id3Text(4, "TIT2", 0, B("Title")),
                 B("TPE1"),
                 Synchsafe(9),
                 {0, 0},
                 {0},
                 B("Arti")})),
     nullptr, true, Title("Title")},
    {"Version241Refused", Id3Tag(4, 1, 0, Id3Text(4, "TIT2", 0, B("Title"))), nullptr, false, kNone},
    {"Version25Refused", Id3Tag(5, 0, 0, Id3Text(4, "TIT2", 0, B("Title"))), nullptr, false, kNone},
    {"AnsiTextUnder1251", Id3Tag(3, 0, 0, Id3Text(3, "TIT2", 0, B(kPrivet1251))), "1251", true,
     Title(kPrivet1251)},
    {"Latin1TitleAndCommentUnderUtf8",
     Id3Tag(3, 0, 0,
            Cat({Id3Text(3, "TIT2", 0, B("Caf\xE9 D\xE9j\xE0 Vu")), Id3Text(3, "TPE1", 0, B("Mot\xF6rhead")),
                 Id3Comment(3, 0, {0}, B("na\xEFve \xFF"))})),
     nullptr, true,
     Slots({{kTagTitle, "Café Déjà Vu"}, {kTagArtist, "Motörhead"}, {kTagComment, "naïve ÿ"}})},
    {"Utf16LittleEndianWithMark", Id3Tag(3, 0, 0, Id3Text(3, "TIT2", 1, Cat({Utf16Le(kPrivetWide), {0, 0}}))),
     nullptr, true, Title(kPrivetUtf8)},
    {"Utf16LittleEndianUnder1251", Id3Tag(3, 0, 0, Id3Text(3, "TIT2", 1, Utf16Le(kPrivetWide))), "1251", true,
     Title(kPrivet1251)},
    {"Utf16BigEndianWithMark", Id3Tag(4, 0, 0, Id3Text(4, "TIT2", 2, Cat({Utf16Be(kPrivetWide), {0, 0}}))),
     nullptr, true, Title(kPrivetUtf8)},
    {"Utf16WithoutMarkReadAsAnsiBytes", Id3Tag(3, 0, 0, Id3Text(3, "TIT2", 1, Utf16Le(u"AB", false))),
     nullptr, true, Title("A")},
    {"Utf8Text", Id3Tag(4, 0, 0, Id3Text(4, "TIT2", 3, B(kPrivetUtf8))), nullptr, true, Title(kPrivetUtf8)},
    {"Utf8Under1251", Id3Tag(4, 0, 0, Id3Text(4, "TIT2", 3, B(kPrivetUtf8))), "1251", true,
     Title(kPrivet1251)},
    {"Utf8FourByteSequenceGivesOneCharacterAndDropsItsLastByte",
     // F0 9F 98 -> ((0x10 << 12) | (0x1F << 6) | 0x18) kept to 16 bits = U+07D8; the 80 is dropped.
     Id3Tag(4, 0, 0, Id3Text(4, "TIT2", 3, Cat({B("A"), {0xF0, 0x9F, 0x98, 0x80}, B("B")}))), nullptr, true,
     Title("A\xDF\x98"
           "B")},
    {"YearFromTyerBeforeTdrc",
     Id3Tag(4, 0, 0, Cat({Id3Text(4, "TDRC", 0, B("2001")), Id3Text(4, "TYER", 0, B("1999"))})), nullptr,
     true, Slots({{kTagYear, "1999"}})},
    {"YearFromTdrcWithoutTyer", Id3Tag(4, 0, 0, Id3Text(4, "TDRC", 0, B("2001"))), nullptr, true,
     Slots({{kTagYear, "2001"}})},
    {"CommentWithDescriptionSkippedLaterEmptyOneTaken",
     Id3Tag(3, 0, 0,
            Cat({Id3Comment(3, 0, B(std::string("note\0", 5)), B("first")),
                 Id3Comment(3, 0, {0}, B("second"))})),
     nullptr, true, Slots({{kTagComment, "second"}})},
    {"CommentFrameShorterThanItsLanguageSkipped",
     // Two data bytes: the description would start past the frame's end, so the frame gives nothing.
     Id3Tag(3, 0, 0, Cat({Id3Frame(3, "COMM", {0, 'e'}), Id3Comment(3, 0, {0}, B("second"))})), nullptr, true,
     Slots({{kTagComment, "second"}})},
    {"CommentUtf16WithMarks",
     Id3Tag(3, 0, 0, Id3Comment(3, 1, {0xFF, 0xFE, 0, 0}, Cat({Utf16Le(kPrivetWide), {0, 0}}))), nullptr,
     true, Slots({{kTagComment, kPrivetUtf8}})},
    {"CommentEncodingQuirkDescriptionWithoutMarkMakesTextAnsi",
     // The description 00 00 has no mark, so the encoding becomes 0 and FF FE 41 00 is read as bytes.
     Id3Tag(3, 0, 0, Id3Comment(3, 1, {0, 0}, Utf16Le(u"AB"))), "1251", true,
     Slots({{kTagComment,
             "\xFF\xFE"
             "A"}})},
    {"ZeroSizeFrameGivesNoValueAndTheWalkGoesOn",
     Id3Tag(3, 0, 0,
            Cat({Id3Frame(3, "TIT2", {}), Id3Frame(3, "TPE1", {}), Id3Text(3, "TIT2", 0, B("Second"))})),
     nullptr, true, Title("Second")},
    {"FramePastTheEndStopsTheWalk",
     Id3Tag(3, 0, 0,
            Cat({Id3Text(3, "TIT2", 0, B("Title")),
                 B("TALB"),
                 BigEndian32(1000),
                 {0, 0},
                 {0},
                 B("Album"),
                 Id3Text(3, "TPE1", 0, B("Artist"))})),
     nullptr, true, Title("Title")},
    {"PaddingEndsTheWalk",
     Id3Tag(3, 0, 0,
            Cat({Id3Text(3, "TIT2", 0, B("Title")), Padding(4), Id3Text(3, "TPE1", 0, B("Artist"))})),
     nullptr, true, Title("Title")},
    {"AllSevenValuesAsStored",
     Id3Tag(4, 0, 0,
            Cat({Id3Text(4, "TIT2", 0, B("T")), Id3Text(4, "TPE1", 0, B("Ar")),
                 Id3Text(4, "TALB", 0, B("Al")), Id3Text(4, "TCON", 0, B("(17)")),
                 Id3Text(4, "TRCK", 0, B("3/12")), Id3Text(4, "TYER", 0, B("1999")),
                 Id3Comment(4, 0, {0}, B("C")), Padding(32)})),
     nullptr, true, Values{"T", "Ar", "Al", "1999", "3/12", "(17)", "C"}},
    {"TagLargerThanTheData", Cat({B("ID3"), {3, 0, 0}, Synchsafe(1000), Id3Text(3, "TIT2", 0, B("Title"))}),
     nullptr, false, kNone},
};

class Id3v2ReaderTest : public ::testing::TestWithParam<Id3Case> {};

TEST_P(Id3v2ReaderTest, BlockAndValues) {
  const Id3Case& c = GetParam();
  CodePages pages(c.ansiCodePage);
  const auto block = ParseId3v2Block(c.tag);
  ASSERT_EQ(block.has_value(), c.block);
  if (block) {
    EXPECT_EQ(*block, c.tag);
  }

  TagSet tagSet;
  ReadId3v2Values(block, tagSet);
  ExpectValues(tagSet, c.values);
}

INSTANTIATE_TEST_SUITE_P(Tags, Id3v2ReaderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Id3v2BlockTest, FooterAddsTenBytesToTheBlock) {
  const Bytes tag = Id3Tag(4, 0, 0x10, Id3Text(4, "TIT2", 0, B("T")));
  const auto length = Id3v2TagLength(tag);
  ASSERT_TRUE(length);
  EXPECT_EQ(*length, 10 + 12 + 10u);
  EXPECT_EQ(*length, tag.size());
}

TEST(Id3v2BlockTest, FileReadGivesExactlyTheTagBytes) {
  TempDir dir;
  const Bytes tag = Id3Tag(3, 0, 0, Cat({Id3Text(3, "TIT2", 0, B("Title")), Padding(10)}));
  WriteFile(dir / "a.mp3", AsString(Cat({tag, Bytes(500, 0xFF)})));
  const auto block = ReadId3v2Block(dir / "a.mp3");
  ASSERT_TRUE(block);
  EXPECT_EQ(*block, tag);
}

TEST(Id3v2BlockTest, FileReadRefusesWhatIsNotThere) {
  TempDir dir;
  const Bytes tag = Id3Tag(3, 0, 0, Cat({Id3Text(3, "TIT2", 0, B("Title")), Padding(10)}));
  WriteFile(dir / "cut.mp3", AsString(Bytes(tag.begin(), tag.end() - 1)));
  WriteFile(dir / "short.mp3", "ID3\x03");
  WriteFile(dir / "plain.mp3", std::string(100, '\xFF'));
  // 0xFF bytes in the size field, taken whole: a tag of about 512 MB that the file does not hold.
  WriteFile(dir / "huge.mp3", AsString(Cat({B("ID3"), {3, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, Bytes(64, 0)})));
  for (const char* name : {"cut.mp3", "short.mp3", "plain.mp3", "huge.mp3", "missing.mp3"}) {
    EXPECT_FALSE(ReadId3v2Block(dir / name)) << name;
  }
}

struct DecodeCase {
  const char* name;
  Bytes data;
  int encoding;
  std::optional<std::u16string> text;
  int encodingAfter;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

const DecodeCase kDecodeCases[] = {
    {"Utf8EmptyGivesNothing", {}, 3, std::nullopt, 3},
    {"AnsiEmptyGivesEmptyText", {}, 0, u"", 0},
    {"Utf8LoneHighByteInLastPlaceStandsForItself", {'A', 0xC3}, 3, u"A\u00C3", 3},
    {"Utf8LoneContinuationDropped", {'A', 0x80, 'B'}, 3, u"AB", 3},
    {"Utf8EndsAtZero", {'A', 0, 'B'}, 3, u"A", 3},
    {"MarkFFFESetsEncoding1", {0xFF, 0xFE, 'A', 0, 'B', 0, 'C'}, 2, u"AB", 1},
    {"MarkFEFFSetsEncoding2", {0xFE, 0xFF, 0, 'A', 0, 0, 0, 'B'}, 1, u"A", 2},
    // Under 1251 the bytes FF and FE are the letters U+044F and U+044E.
    {"MarkOnlyIsNotEnough", {0xFF, 0xFE}, 1, u"\u044F\u044E", 0},
    {"EncodingZeroIgnoresMark",
     {0xFF, 0xFE, 'A'},
     0,
     u"\u044F\u044E"
     u"A",
     0},
    {"OtherEncodingValueWithoutMarkIsAnsi", {'x', 'y'}, 7, u"xy", 0},
};

class DecodeId3v2TextTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeId3v2TextTest, TextAndEncoding) {
  const DecodeCase& c = GetParam();
  CodePages pages("1251");
  int encoding = c.encoding;
  EXPECT_EQ(DecodeId3v2Text(c.data, encoding), c.text);
  EXPECT_EQ(encoding, c.encodingAfter);
}

INSTANTIATE_TEST_SUITE_P(Texts, DecodeId3v2TextTest, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame's text as it reaches a TagSet: decoded, then put in the ANSI code page in use.
struct AnsiTextCase {
  const char* name;
  const char* ansiCodePage;  // nullptr: the default, UTF-8
  Bytes data;                // after the encoding byte
  int encoding;
  std::string ansi;
};

void PrintTo(const AnsiTextCase& c, std::ostream* os) {
  *os << c.name;
}

const AnsiTextCase kAnsiTextCases[] = {
    {"Latin1UnderUtf8", nullptr, B("Caf\xE9 D\xE9j\xE0 Vu"), 0, "Café Déjà Vu"},
    {"Latin1UmlautUnderUtf8", nullptr, B("Mot\xF6rhead"), 0, "Motörhead"},
    {"Latin1YWithDiaeresisAlone", nullptr, {0xFF}, 0, "ÿ"},
    {"Latin1EndsAtZero", nullptr, B(std::string("Beyonc\xE9\0x", 9)), 0, "Beyoncé"},
    {"Latin1AsciiOnly", nullptr, B("Plain"), 0, "Plain"},
    {"Utf8BytesInALatin1FrameStayUtf8", nullptr, B("Café"), 0, "Café"},
    // A single-byte ANSI code page reads the bytes as its own letters: E9 is U+0439 in 1251.
    {"Latin1BytesUnder1251AreItsLetters", "1251", B("Caf\xE9"), 0, "Caf\xE9"},
    {"Utf16LittleEndianMarkUnderUtf8", nullptr, Utf16Le(u"Café"), 1, "Café"},
    {"Utf16BigEndianMarkInEncoding1UnderUtf8", nullptr, Utf16Be(u"Motörhead"), 1, "Motörhead"},
    {"Utf16BigEndianUnderUtf8", nullptr, Utf16Be(u"Beyoncé"), 2, "Beyoncé"},
    {"Utf16LittleEndianMarkInEncoding2UnderUtf8", nullptr, Utf16Le(u"Déjà"), 2, "Déjà"},
    {"Utf16LetterMissingFrom1251BecomesQuestionMark", "1251", Utf16Le(u"Café Привет"), 1,
     "Caf? \xCF\xF0\xE8\xE2\xE5\xF2"},
    {"Utf16BigEndianUnder1251", "1251", Utf16Be(u"Motörhead"), 2, "Mot?rhead"},
    {"Utf8UnderUtf8", nullptr, B("Beyoncé"), 3, "Beyoncé"},
    {"Utf8Under1251", "1251", B("Beyoncé Дж"), 3, "Beyonc? \xC4\xE6"},
};

class Id3v2AnsiTextTest : public ::testing::TestWithParam<AnsiTextCase> {};

TEST_P(Id3v2AnsiTextTest, TextInTheAnsiCodePage) {
  const AnsiTextCase& c = GetParam();
  CodePages pages(c.ansiCodePage);
  int encoding = c.encoding;
  EXPECT_EQ(tags::WideToAnsi(DecodeId3v2Text(c.data, encoding)), c.ansi);
}

INSTANTIATE_TEST_SUITE_P(Texts, Id3v2AnsiTextTest, ::testing::ValuesIn(kAnsiTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrix
