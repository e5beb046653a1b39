// The ASF header reader on small hand-built headers: tags and the first audio stream's format.
#include <gtest/gtest.h>

#include <ostream>

#include "tags/AsfHeader.h"
#include "tests/support/TestSupport.h"
#include "tests/tags/TagBytes.h"
#include "tests/tags/TagValues.h"

namespace tavrix {
namespace {

using namespace test;

const AsfGuid kVideoMedia = GuidFromText("BC19EFC0-5B4D-11CF-A8FD-00805F5C442B");
const AsfGuid kDataObject = GuidFromText("75B22636-668E-11CF-A6D9-00AA0062CE6C");

struct AsfCase {
  const char* name;
  Bytes file;
  const char* ansiCodePage;
  Values values;
  Bytes format;  // empty: all zero
};

void PrintTo(const AsfCase& c, std::ostream* os) {
  *os << c.name;
}

Bytes TitleOnly(std::u16string_view title) {
  return AsfContentDescription(AsfText(title), {}, {}, {});
}

// A header object whose size field counts only its own 30 bytes.
Bytes UnderstatedHeader(const std::vector<Bytes>& objects) {
  Bytes header = AsfHeader(objects);
  const Bytes size = Le64(30);
  std::copy(size.begin(), size.end(), header.begin() + 16);
  return header;
}

const AsfCase kCases[] = {
    {"ContentDescriptionOnly",
     AsfHeader({AsfContentDescription(AsfText(u"T"), AsfText(u"A"), AsfText(u"C"), AsfText(u"D"))}),
     nullptr,
     Slots({{kTagTitle, "T"}, {kTagArtist, "A"}, {kTagComment, "D"}}),
     {}},
    {"CyrillicTitleInUtf8ByDefault",
     AsfHeader({TitleOnly(u"Привет")}),
     nullptr,
     Slots({{kTagTitle, "Привет"}}),
     {}},
    {"CyrillicTitleUnder1251",
     AsfHeader({TitleOnly(u"Привет")}),
     "1251",
     Slots({{kTagTitle, "\xCF\xF0\xE8\xE2\xE5\xF2"}}),
     {}},
    {"AccentedLatinTitleInUtf8ByDefault",
     AsfHeader({AsfContentDescription(AsfText(u"Café Déjà Vu"), AsfText(u"Motörhead"), {}, AsfText(u"ÿ"))}),
     nullptr,
     Slots({{kTagTitle, "Café Déjà Vu"}, {kTagArtist, "Motörhead"}, {kTagComment, "ÿ"}}),
     {}},
    {"AccentedLatinMissingFrom1251BecomesQuestionMarks",
     AsfHeader({AsfExtendedContent({{u"WM/AlbumTitle", 0, AsfText(u"Déjà Привет")}})}),
     "1251",
     Slots({{kTagAlbum, "D?j? \xCF\xF0\xE8\xE2\xE5\xF2"}}),
     {}},
    {"ExtendedDescriptorsByNameWithoutRegardToCase",
     AsfHeader({AsfExtendedContent({{u"WM/Composer", 0, AsfText(u"X")},
                                    {u"WM/AlbumTitle", 0, AsfText(u"Al")},
                                    {u"wm/genre", 0, AsfText(u"Rock")},
                                    {u"WM/TRACKNUMBER", 0, AsfText(u"7")},
                                    {u"wm/YEAR", 0, AsfText(u"1999")}})}),
     nullptr,
     Slots({{kTagAlbum, "Al"}, {kTagGenre, "Rock"}, {kTagTrack, "7"}, {kTagYear, "1999"}}),
     {}},
    {"NumericTrackNumberIgnored",
     AsfHeader({AsfExtendedContent({{u"WM/TrackNumber", 3, Le32(7)}, {u"WM/Year", 0, AsfText(u"2000")}})}),
     nullptr,
     Slots({{kTagYear, "2000"}}),
     {}},
    {"LaterDescriptorOfTheSameNameReplaces",
     AsfHeader({AsfExtendedContent({{u"WM/Year", 0, AsfText(u"1")}, {u"WM/Year", 0, AsfText(u"2")}})}),
     nullptr,
     Slots({{kTagYear, "2"}}),
     {}},
    {"EmptyTitleCountsAsPresent", AsfHeader({TitleOnly(u"")}), nullptr, Slots({{kTagTitle, ""}}), {}},
    {"ZeroLengthTitleIsAbsent",
     AsfHeader({AsfContentDescription({}, AsfText(u"A"), {}, {})}),
     nullptr,
     Slots({{kTagArtist, "A"}}),
     {}},
    {"TwoAudioStreamsKeepTheFirstFormat",
     AsfHeader({AsfStreamProperties(kVideoMedia, WaveFormat(0x999, 9)),
                AsfStreamProperties(kAsfAudioMedia, WaveFormat(0x161, 2)),
                AsfStreamProperties(kAsfAudioMedia, WaveFormat(0x162, 1))}),
     nullptr, Values{}, WaveFormat(0x161, 2)},
    {"TruncatedObjectSkippedWalkGoesOn",
     // The content description announces a 100-byte title its object does not hold.
     AsfHeader({AsfObject(kAsfContentDescription,
                          Cat({Le16(100), Le16(0), Le16(0), Le16(0), Le16(0), AsfText(u"T")})),
                AsfExtendedContent({{u"WM/AlbumTitle", 0, AsfText(u"Al")}})}),
     nullptr,
     Slots({{kTagAlbum, "Al"}}),
     {}},
    {"ObjectSizeBelow24EndsTheWalk",
     AsfHeader({Cat({G(kDataObject), Le64(0)}), TitleOnly(u"T")}),
     nullptr,
     Values{},
     {}},
    {"TheObjectCountAloneBoundsTheWalk",
     Cat({AsfHeader({TitleOnly(u"T")}, 2), AsfContentDescription(AsfText(u"X"), AsfText(u"A"), {}, {})}),
     nullptr,
     Slots({{kTagTitle, "X"}, {kTagArtist, "A"}}),
     {}},
    {"AnUnderstatedHeaderSizeKeepsItsTags",
     UnderstatedHeader({TitleOnly(u"T"), AsfExtendedContent({{u"WM/Year", 0, AsfText(u"1999")}})}),
     nullptr,
     Slots({{kTagTitle, "T"}, {kTagYear, "1999"}}),
     {}},
    {"DescriptorCountLargerThanItsObject",
     AsfHeader({AsfObject(kAsfExtendedContentDescription, Cat({Le16(0xFFFF), Le16(16), AsfText(u"WM/Year"),
                                                               Le16(0), Le16(10), AsfText(u"1999")})),
                TitleOnly(u"T")}),
     nullptr,
     Slots({{kTagTitle, "T"}, {kTagYear, "1999"}}),
     {}},
    {"NegativeObjectCountWalksNothing", AsfHeader({TitleOnly(u"T")}, -1), nullptr, Values{}, {}},
    {"NotAnAsfFile", Bytes(200, 0x30), nullptr, Values{}, {}},
    {"HeaderCutShort", Bytes(G(kAsfHeaderObject)), nullptr, Values{}, {}},
};

class AsfHeaderTest : public ::testing::TestWithParam<AsfCase> {};

TEST_P(AsfHeaderTest, TagsAndFormat) {
  const AsfCase& c = GetParam();
  CodePages pages(c.ansiCodePage);
  TagSet tagSet;
  tagSet[kTagGenre] = "stale";
  WaveFormatBlock format;
  format.fill(0xEE);
  ParseAsfHeader(SpanByteSource(c.file), tagSet, format);

  ASSERT_NO_FATAL_FAILURE(ExpectValues(tagSet, c.values));
  const Bytes expected = c.format.empty() ? Bytes(20, 0) : c.format;
  EXPECT_EQ(Bytes(format.begin(), format.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(Headers, AsfHeaderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AsfHeaderFileTest, FileCutInsideAnObjectKeepsWhatIsThere) {
  TempDir dir;
  const Bytes whole =
      AsfHeader({TitleOnly(u"Title"), AsfContentDescription(AsfText(u"X"), AsfText(u"Author"), {}, {})});
  const Bytes cut(whole.begin(), whole.end() - 4);
  WriteFile(dir / "a.wma", AsString(cut));
  const FileByteSource file(dir / "a.wma");
  ASSERT_TRUE(file.IsOpen());
  TagSet tagSet;
  WaveFormatBlock format{};
  ParseAsfHeader(file, tagSet, format);
  // The second object lost its last bytes: its author is cut, so it is absent; its title replaced the first.
  EXPECT_EQ(tagSet[kTagTitle], "X");
  EXPECT_FALSE(tagSet[kTagArtist]);
}

}  // namespace
}  // namespace tavrix
