// Writing the captured tags into a finished result, with fake taggers in the current folder.
#include <gtest/gtest.h>

#include <ostream>

#include "tags/ExchangeFiles.h"
#include "tags/PictureSideFile.h"
#include "tags/ReadSourceTags.h"
#include "tags/WriteResultTags.h"
#include "tests/tags/TagBytes.h"
#include "tests/tags/TaggerFixture.h"

namespace tavrix {
namespace {

using namespace test;

constexpr const char* kCopy = "tag.exe --fromfile tagbuf.mpc \"{path}\"";
constexpr const char* kAllSeven =
    "Title: T\r\nArtist: Ar\r\nAlbum: Al\r\nYear: 1999\r\nTrack: 7/12\r\nGenre: G\r\nComment: C\r\n";

struct ResultCase {
  const char* name;
  const char* resultName;
  int kind;
  const char* listing;  // "tagbuf.txt" as tag.exe left it; nullptr: none
  std::vector<std::string> commands;
};

void PrintTo(const ResultCase& c, std::ostream* os) {
  *os << c.name;
}

const ResultCase kCases[] = {
    {"Ape", "r.ape", -10, nullptr, {kCopy}},
    {"Flac", "r.flac", -10, nullptr, {kCopy}},
    {"Mp2", "r.mp2", -10, nullptr, {kCopy}},
    {"Mpa", "r.mpa", -10, nullptr, {kCopy}},
    {"Mp3WithoutSourceBlock", "r.mp3", -10, nullptr, {kCopy}},
    {"Mp3InCapitals", "r.MP3", -10, nullptr, {kCopy}},
    {"Mpc", "r.mpc", -10, nullptr, {kCopy}},
    {"Ogg", "r.ogg", -10, nullptr, {kCopy}},
    {"Wv", "r.wv", -10, nullptr, {kCopy}},
    {"OfrForcesId3v1", "r.ofr", -10, nullptr, {"tag.exe --force ID3v1 --fromfile tagbuf.mpc \"{path}\""}},
    {"TtaNoCheckAfterTheBuffer",
     "r.tta",
     -10,
     nullptr,
     {"tag.exe --fromfile tagbuf.mpc --nocheck \"{path}\""}},
    {"TaggersOwnCodeCountsAsAKind", "r.flac", 3, nullptr, {kCopy}},
    {"KindZeroWritesNothing", "r.flac", 0, kAllSeven, {}},
    {"WavGetsNothing", "r.wav", -10, kAllSeven, {}},
    // The WMA 8 encoder writes three fields: every WMA result gets the copy after the encode.
    {"WmaGetsTheCopy", "r.wma", -10, kAllSeven, {kCopy}},
    {"Opus", "r.opus", -10, nullptr, {kCopy}},
    {"AacGetsNothing", "r.aac", -10, kAllSeven, {}},
    {"M4aAllSevenFields",
     "r.m4a",
     -10,
     kAllSeven,
     {"tg.exe \"{path}\" --album \"Al\" --artist \"Ar\" --genre \"G\" --title \"T\" --track \"7/12\" --year "
      "\"1999\" "
      "--comment \"C\""}},
    {"Mp4EmptyValuesCountAsPresentQuotesDropped",
     "r.mp4",
     -10,
     "Title:\r\nArtist: \"A\"\r\nAlbum:\r\nYear:\r\nTrack:\r\nGenre:\r\nComment:\r\n",
     {"tg.exe \"{path}\" --album \"\" --artist \"A\" --genre \"\" --title \"\" --track \"\" --year \"\" "
      "--comment \"\""}},
    {"M4aListingWithoutCommentWritesNothing",
     "r.m4a",
     -10,
     "Title: T\r\nArtist: Ar\r\nAlbum: Al\r\nYear: 1999\r\nTrack: 7\r\nGenre: G\r\n",
     {}},
    {"M4aWithoutListingWritesNothing", "r.m4a", -10, nullptr, {}},
};

class WriteResultTagsTest : public TaggerFixture, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(WriteResultTagsTest, CommandsAndExchangeFilesDeleted) {
  const ResultCase& c = GetParam();
  const std::string result = At(c.resultName);
  WriteFile(result, "encoded");
  WriteFile(kTagBufferMpc, "tag buffer");
  WriteFile(kTagBufferPictures, "pictures");
  if (c.listing) WriteFile(kTagBufferText, c.listing);
  Install("tag.exe");
  Install("tg.exe");

  WriteResultTags(result, c.kind, ctx_);
  std::vector<std::string> expected;
  for (const std::string& command : c.commands) expected.push_back(Expand(command, result));
  EXPECT_EQ(commands, expected);
  EXPECT_TRUE(shownRuns.empty());
  EXPECT_FALSE(Exists(kTagBufferMpc));
  EXPECT_FALSE(Exists(kTagBufferText));
  EXPECT_FALSE(Exists(kTagBufferPictures));
  EXPECT_EQ(ReadFile(result), "encoded");
}

INSTANTIATE_TEST_SUITE_P(Results, WriteResultTagsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaggerFixture, OemListingConvertedForTg) {
  CodePages pages("1251", "866");
  WriteFile(kTagBufferText,
            "Title: \x8F\xE0\xA8\xA2\xA5\xE2\r\nArtist: A\r\nAlbum: B\r\nYear: 1\r\nTrack: 2\r\nGenre: "
            "G\r\nComment: C\r\n");
  Install("tg.exe");
  WriteResultTags(At("r.m4a"), -10, ctx_);
  const auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].args.size(), 15u);
  EXPECT_EQ(runs[0].args[8], "\xCF\xF0\xE8\xE2\xE5\xF2");  // the title after --title, now in 1251
}

const Bytes kSourceTag =
    Id3Tag(3, 0, 0,
           Cat({Id3Text(3, "TIT2", 0, B("Source title")), Id3Text(3, "TPE1", 0, B("Artist")), Bytes(20, 0)}));
const Bytes kEncoderTag = Id3Tag(4, 0, 0x10, Cat({Id3Text(4, "TSSE", 0, B("encoder")), Bytes(7, 0)}));
const Bytes kAudio = Cat({{0xFF, 0xFB, 0x90, 0x64}, Bytes(400, 0x55), B("TAG")});

TEST_F(TaggerFixture, Mp3ResultGetsExactlyTheSourcesTagInPlaceOfItsOwn) {
  for (int kind : {-10, 0}) {
    WriteFile(At("r.mp3"), AsString(Cat({kEncoderTag, kAudio})));
    WriteFile(kTagBufferMpc, "tag buffer");
    Install("tag.exe");
    state_.sourceId3Block = kSourceTag;
    WriteResultTags(At("r.mp3"), kind, ctx_);
    EXPECT_EQ(ReadFile(At("r.mp3")), AsString(Cat({kSourceTag, kAudio}))) << kind;
    EXPECT_TRUE(commands.empty()) << kind;
    EXPECT_FALSE(Exists(kTagBufferMpc));
  }
}

TEST_F(TaggerFixture, SourceBlockIsNotCopiedOntoOtherResults) {
  WriteFile(At("r.flac"), "encoded");
  Install("tag.exe");
  state_.sourceId3Block = kSourceTag;
  WriteResultTags(At("r.flac"), -10, ctx_);
  EXPECT_EQ(ReadFile(At("r.flac")), "encoded");
  EXPECT_EQ(commands, std::vector<std::string>{Expand(kCopy, At("r.flac"))});
}

TEST_F(TaggerFixture, Mp3ToMp3FromSourceToResult) {
  WriteFile(At("s.mp3"), AsString(Cat({kSourceTag, Bytes(300, 0x11)})));
  Install("tag.exe");
  const int kind = ReadSourceTags(At("s.mp3"), ctx_);
  EXPECT_EQ(kind, -10);
  ASSERT_EQ(commands.size(), 1u);  // the store of the ID3v2 values

  WriteFile(At("r.mp3"), AsString(Cat({kEncoderTag, kAudio})));
  WriteResultTags(At("r.mp3"), kind, ctx_);
  EXPECT_EQ(ReadFile(At("r.mp3")), AsString(Cat({kSourceTag, kAudio})));
  EXPECT_EQ(commands.size(), 1u);
}

}  // namespace
}  // namespace tavrix
