// Capturing a source's tags before a job, with fake taggers in the current folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <utility>

#include "tags/ReadSourceTags.h"
#include "tests/tags/TagBytes.h"
#include "tests/tags/TaggerFixture.h"

namespace tavrix {
namespace {

using namespace test;

constexpr const char* kCopy =
    "tag.exe --hideinfo --hidenames --tofilen tagbuf.txt --fromfile \"{path}\" tagbuf.mpc";
constexpr const char* kCopyNoCheck =
    "tag.exe --hideinfo --hidenames --nocheck --tofilen tagbuf.txt --fromfile \"{path}\" tagbuf.mpc";
constexpr const char* kStore = "tag.exe \"tagbuf.mpc\" --hideinfo --hidenames --tofilen tagbuf.txt";

// A Musepack stream version 7 header declaring one frame: what "tagbuf.mpc" holds before the tagger runs.
const std::string kStub = AsString({0x4D, 0x50, 0x2B, 0x17, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x52,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x80,
                                    0xC0, 0x02, 0x00, 0x73, 0xFF, 0xFF, 0xFF, 0x0F, 0x00, 0x20, 0x00, 0xFF});

struct SourceCase {
  const char* name;
  const char* fileName;
  Bytes content;
  const char* tagScript;  // nullptr: no tag.exe
  const char* tgListing;  // nullptr: no tg.exe; otherwise what it prints
  std::vector<std::string> commands;
  int kind;
};

void PrintTo(const SourceCase& c, std::ostream* os) {
  *os << c.name;
}

const Bytes kAudio(64, 0xFF);

Bytes Mp3With(const Bytes& body) {
  return Cat({Id3Tag(3, 0, 0, body), kAudio});
}

const SourceCase kCases[] = {
    {"Ape", "a.ape", {}, "", nullptr, {kCopy}, -10},
    {"Flac", "a.flac", {}, "", nullptr, {kCopy}, -10},
    {"FlacInCapitals", "a.FLAC", {}, "", nullptr, {kCopy}, -10},
    {"Mp2", "a.mp2", {}, "", nullptr, {kCopy}, -10},
    {"Mpa", "a.mpa", {}, "", nullptr, {kCopy}, -10},
    {"Mpc", "a.mpc", {}, "", nullptr, {kCopy}, -10},
    {"Ofr", "a.ofr", {}, "", nullptr, {kCopy}, -10},
    {"Ogg", "a.ogg", {}, "", nullptr, {kCopy}, -10},
    {"Wv", "a.wv", {}, "", nullptr, {kCopy}, -10},
    {"TtaWithNoCheck", "a.tta", {}, "", nullptr, {kCopyNoCheck}, -10},
    {"TaggersOwnExitCodeIsTheKind", "a.ogg", {}, "exit 3", nullptr, {kCopy}, 3},
    {"MissingTaggerGivesKindZero", "a.ogg", {}, nullptr, nullptr, {kCopy}, 0},  // tried, not started
    {"WavNotTagged", "a.wav", {}, "", nullptr, {}, 0},
    {"WavWithoutTagsRunsNothing", "a.wav", WavWith({}), "", nullptr, {}, 0},
    {"WavInfoStored",
     "a.WAV",
     WavWith({InfoList({{"INAM", "T"},
                        {"IART", "Ar"},
                        {"IPRD", "Al"},
                        {"ICRD", "1999"},
                        {"ITRK", "7"},
                        {"IGNR", "G"},
                        {"ICMT", "C"},
                        {"ISFT", "Lavf"}})}),
     "",
     nullptr,
     {std::string(kStore) + " --album \"Al\" --artist \"Ar\" --genre \"G\" --title \"T\" --track \"7\" "
                            "--year \"1999\" --comment \"C\""},
     -10},
    {"WavTrackFromIprtWhenNoItrk",
     "a.wav",
     WavWith({InfoList({{"IPRT", "3"}})}),
     "",
     nullptr,
     {std::string(kStore) + " --track \"3\""},
     -10},
    {"WavId3ChunkFirstInfoForTheRest",
     "a.wav",
     WavWith({InfoList({{"INAM", "Info title"}, {"IPRD", "Info album"}}),
              RiffChunk("id3 ", Id3Tag(3, 0, 0,
                                       Cat({Id3Text(3, "TIT2", 0, B("Id3 title")),
                                            Id3Text(3, "TPE1", 0, B("Id3 artist"))})))}),
     "",
     nullptr,
     {std::string(kStore) + " --album \"Info album\" --artist \"Id3 artist\" --title \"Id3 title\""},
     -10},
    {"WavUpperCaseId3Chunk",
     "a.wav",
     WavWith({RiffChunk("ID3 ", Id3Tag(4, 0, 0, Id3Text(4, "TALB", 3, B("A"))))}),
     "",
     nullptr,
     {std::string(kStore) + " --album \"A\""},
     -10},
    {"WavInfoBeyondTheFileIsNotRead",
     "a.wav",
     Cat({B("RIFF"), Le32(100), B("WAVE"), B("LIST"), Le32(4000), B("INFOINAM"), Le32(3000), B("x")}),
     "",
     nullptr,
     {std::string(kStore) + " --title \"x\""},
     -10},
    {"AacNotTagged", "a.aac", {}, "", nullptr, {}, 0},
    {"NoExtensionNotTagged", "flac", {}, "", nullptr, {}, 0},
    {"Mp3ValuesStoredInOptionOrder",
     "a.mp3",
     Cat({Id3Tag(4, 0, 0,
                 Cat({Id3Text(4, "TIT2", 0, B("T")), Id3Text(4, "TPE1", 0, B("Ar")),
                      Id3Text(4, "TALB", 0, B("Al")), Id3Text(4, "TCON", 0, B("G")),
                      Id3Text(4, "TRCK", 0, B("7")), Id3Text(4, "TYER", 0, B("1999")),
                      Id3Comment(4, 0, {0}, B("C"))})),
          kAudio}),
     "",
     nullptr,
     {std::string(kStore) + " --album \"Al\" --artist \"Ar\" --genre \"G\" --title \"T\" --track \"7\" "
                            "--year \"1999\" --comment \"C\""},
     -10},
    {"Mp3ValueLosesItsQuotesEmptyValueLeftOut",
     "a.mp3",
     Mp3With(Cat({Id3Text(3, "TIT2", 0, {}), Id3Text(3, "TPE1", 0, B("Say \"hi\""))})),
     "",
     nullptr,
     {std::string(kStore) + " --artist \"Say hi\""},
     -10},
    {"Mp3WithoutTagStoresNoValues", "a.mp3", kAudio, "", nullptr, {kStore}, -10},
    {"M4aListedByTgThenStored",
     "a.m4a",
     {},
     "",
     "Title: T\r\nComment: \xD0\x94\r\n",
     {"tg.exe \"{path}\"", std::string(kStore) + " --title \"T\" --comment \"Д\""},
     -10},
    {"M4aWithoutTgGivesKindZero", "a.mp4", {}, "", nullptr, {"tg.exe \"{path}\""}, 0},
    {"WmaHeaderValuesStored",
     "a.wma",
     AsfHeader({AsfContentDescription(AsfText(u"T"), {}, {}, {})}),
     "",
     nullptr,
     {std::string(kStore) + " --title \"T\""},
     -10},
    {"WmaEmptyTitleStillRunsTheStore",
     "a.wma",
     AsfHeader({AsfContentDescription(AsfText(u""), {}, {}, {})}),
     "",
     nullptr,
     {kStore},
     -10},
    {"WmaWithoutValuesRunsNothing", "a.WMA", AsfHeader({}), "", nullptr, {}, 0},
};

class ReadSourceTagsTest : public TaggerFixture, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(ReadSourceTagsTest, CommandsAndKind) {
  const SourceCase& c = GetParam();
  const std::string source = At(std::string("music/") + c.fileName);
  ::mkdir(At("music").c_str(), 0755);
  WriteFile(source, AsString(c.content));
  if (c.tagScript) Install("tag.exe", c.tagScript);
  if (c.tgListing) {
    WriteFile(At("listing"), c.tgListing);
    Install("tg.exe", "stdoutfile " + At("listing"));
  }

  EXPECT_EQ(ReadSourceTags(source, ctx_), c.kind);
  std::vector<std::string> expected;
  for (const std::string& command : c.commands) expected.push_back(Expand(command, source));
  EXPECT_EQ(commands, expected);
  EXPECT_TRUE(shownRuns.empty());
}

INSTANTIATE_TEST_SUITE_P(Sources, ReadSourceTagsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaggerFixture, Mp3KeepsTheRawTagForTheResult) {
  const Bytes tag = Id3Tag(4, 0, 0x10, Id3Text(4, "TIT2", 0, B("T")));
  WriteFile(At("a.mp3"), AsString(Cat({tag, kAudio})));
  Install("tag.exe");
  EXPECT_EQ(ReadSourceTags(At("a.mp3"), ctx_), -10);
  ASSERT_TRUE(state_.sourceId3Block);
  EXPECT_EQ(*state_.sourceId3Block, tag);

  WriteFile(At("b.mp3"), AsString(kAudio));
  ReadSourceTags(At("b.mp3"), ctx_);
  EXPECT_FALSE(state_.sourceId3Block);
}

TEST_F(TaggerFixture, TaggerGetsThePathAsOneArgument) {
  const std::string source = At("Моя \"песня\" 1.flac");
  WriteFile(source, "x");
  Install("tag.exe");
  ReadSourceTags(source, ctx_);
  const auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args, (std::vector<std::string>{"--hideinfo", "--hidenames", "--tofilen", "tagbuf.txt",
                                                    "--fromfile", source, "tagbuf.mpc"}));
}

TEST_F(TaggerFixture, StoredValueReachesTheTaggerWhole) {
  WriteFile(At("a.mp3"), AsString(Mp3With(Id3Text(3, "TIT2", 0, B("Back\\slash \"q\" end\\")))));
  Install("tag.exe");
  ReadSourceTags(At("a.mp3"), ctx_);
  const auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args, (std::vector<std::string>{"tagbuf.mpc", "--hideinfo", "--hidenames", "--tofilen",
                                                    "tagbuf.txt", "--title", "Back\\slash q end\\"}));
}

TEST_F(TaggerFixture, WmaRecordsTheAudioFormatEvenWithoutTags) {
  WriteFile(At("a.wma"), AsString(AsfHeader({AsfStreamProperties(kAsfAudioMedia, WaveFormat(0x161, 2))})));
  state_.WmaSourceFormat.fill(0x11);
  EXPECT_EQ(ReadSourceTags(At("a.wma"), ctx_), 0);
  const Bytes expected = WaveFormat(0x161, 2);
  EXPECT_EQ(Bytes(state_.WmaSourceFormat.begin(), state_.WmaSourceFormat.end()), expected);

  WriteFile(At("b.wma"), "not an asf file at all, but long enough to hold a header");
  ReadSourceTags(At("b.wma"), ctx_);
  EXPECT_EQ(Bytes(state_.WmaSourceFormat.begin(), state_.WmaSourceFormat.end()), Bytes(20, 0));
}

TEST_F(TaggerFixture, ExchangeFilesStartEveryJobAnew) {
  Install("tag.exe");
  // A source no tagger reads gets no stub; one the tagger reads gets a fresh one.
  for (const auto& [source, stub] : {std::pair{"a.wav", false}, std::pair{"a.ape", true}}) {
    SCOPED_TRACE(source);
    WriteFile(kTagBufferText, "Title: stale\r\n");
    WriteFile(kTagBufferMpc, "old tag buffer with more bytes than the stub has, from the last job");
    ReadSourceTags(At(source), ctx_);
    EXPECT_FALSE(Exists(kTagBufferText));
    EXPECT_EQ(Exists(kTagBufferMpc), stub);
    if (stub) {
      EXPECT_EQ(ReadFile(kTagBufferMpc), kStub);
    }
  }
}

TEST_F(TaggerFixture, ExchangeFilesDoNotFollowALinkInTheirPlace) {
  WriteFile(At("victim"), "keep me");
  ASSERT_EQ(::symlink(At("victim").c_str(), kTagBufferMpc), 0);
  ASSERT_EQ(::symlink(At("victim").c_str(), kTagBufferText), 0);
  WriteFile(At("listing"), "Title: T\r\n");
  Install("tg.exe", "stdoutfile " + At("listing"));
  Install("tag.exe");
  WriteFile(At("a.m4a"), "x");

  EXPECT_EQ(ReadSourceTags(At("a.m4a"), ctx_), -10);
  EXPECT_EQ(ReadFile(At("victim")), "keep me");
  struct stat st {};
  ASSERT_EQ(::lstat(kTagBufferMpc, &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadFile(kTagBufferMpc), kStub);
}

TEST_F(TaggerFixture, TaggerFoundWithoutItsExeEnding) {
  Install("tag", "exit 4");
  EXPECT_EQ(ReadSourceTags(At("a.ape"), ctx_), 4);
  const auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "tag");
}

TEST_F(TaggerFixture, TaggerStillRunsWhenTheStubCannotBeCreated) {
  ASSERT_EQ(::mkdir(kTagBufferMpc, 0755), 0);
  Install("tag.exe");
  EXPECT_EQ(ReadSourceTags(At("a.ogg"), ctx_), -10);
  EXPECT_EQ(commands.size(), 1u);
}

}  // namespace
}  // namespace tavrix
