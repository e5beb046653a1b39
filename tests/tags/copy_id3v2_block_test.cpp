// Putting the source's raw ID3v2 tag in front of an MP3 result.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "tags/CopyId3v2Block.h"
#include "tests/support/TestSupport.h"
#include "tests/tags/TagBytes.h"

namespace tavrix {
namespace {

using namespace test;

const Bytes kBlock = Id3Tag(3, 0, 0, Cat({Id3Text(3, "TIT2", 0, B("Source")), Bytes(30, 0)}));
const Bytes kAudio = Cat({{0xFF, 0xFB, 0x90, 0x64}, Bytes(200, 0x33)});

struct CopyCase {
  const char* name;
  Bytes result;
  Bytes expected;
};

void PrintTo(const CopyCase& c, std::ostream* os) {
  *os << c.name;
}

const CopyCase kCases[] = {
    {"OwnVersion3TagReplaced", Cat({Id3Tag(3, 0, 0, Id3Text(3, "TSSE", 0, B("enc"))), kAudio}),
     Cat({kBlock, kAudio})},
    {"OwnVersion4TagWithFooterReplaced", Cat({Id3Tag(4, 0, 0x10, Id3Text(4, "TSSE", 0, B("enc"))), kAudio}),
     Cat({kBlock, kAudio})},
    {"ResultWithoutTagGetsTheBlockInFront", kAudio, Cat({kBlock, kAudio})},
    {"UnacceptedOwnTagStays", Cat({Id3Tag(5, 0, 0, {}), kAudio}), Cat({kBlock, Id3Tag(5, 0, 0, {}), kAudio})},
    {"OwnTagLargerThanTheFileLeavesOnlyTheBlock", Cat({B("ID3"), {4, 0, 0}, Synchsafe(5000), kAudio}),
     kBlock},
};

class CopyId3v2BlockTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyId3v2BlockTest, Content) {
  const CopyCase& c = GetParam();
  TempDir dir;
  WriteFile(dir / "r.mp3", AsString(c.result));
  EXPECT_TRUE(CopyId3v2Block(dir / "r.mp3", kBlock));
  EXPECT_EQ(ReadFile(dir / "r.mp3"), AsString(c.expected));
  EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"r.mp3"});
}

INSTANTIATE_TEST_SUITE_P(Results, CopyId3v2BlockTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CopyId3v2BlockFileTest, EmptyOrMissingResultIsLeftAlone) {
  TempDir dir;
  WriteFile(dir / "empty.mp3", "");
  EXPECT_FALSE(CopyId3v2Block(dir / "empty.mp3", kBlock));
  EXPECT_EQ(ReadFile(dir / "empty.mp3"), "");
  EXPECT_FALSE(CopyId3v2Block(dir / "missing.mp3", kBlock));
  EXPECT_FALSE(Exists(dir / "missing.mp3"));
}

TEST(CopyId3v2BlockFileTest, KeepsThePermissionBits) {
  TempDir dir;
  WriteFile(dir / "r.mp3", AsString(kAudio));
  ASSERT_EQ(::chmod((dir / "r.mp3").c_str(), 0640), 0);
  ASSERT_TRUE(CopyId3v2Block(dir / "r.mp3", kBlock));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "r.mp3").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Runs in a child process whose files may not grow past 4 KB; exits 0 when the copy failed.
void CopyUnderFileSizeLimit(const std::string& path, const Bytes& block) {
  ::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{4096, 4096};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::_Exit(CopyId3v2Block(path, block) ? 1 : 0);
}

TEST(CopyId3v2BlockFileTest, FailedWriteLeavesTheResultWhole) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  const Bytes original = Cat({Id3Tag(3, 0, 0, {}), kAudio});
  WriteFile(dir / "r.mp3", AsString(original));
  const Bytes bigBlock = Id3Tag(3, 0, 0, Bytes(20000, 0));
  EXPECT_EXIT(CopyUnderFileSizeLimit(dir / "r.mp3", bigBlock), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(dir / "r.mp3"), AsString(original));
  EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"r.mp3"});
}

// Half a second of a 440 Hz tone, 16-bit stereo at 44.1 kHz.
void WriteToneWav(const std::string& path) {
  const std::uint32_t frames = 22050;
  Bytes samples;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / 44100.0));
    const Bytes s = Le16(static_cast<std::uint16_t>(v));
    samples = Cat({samples, s, s});
  }
  const auto dataSize = static_cast<std::uint32_t>(samples.size());
  WriteFile(path, AsString(Cat({B("RIFF"), Le32(36 + dataSize), B("WAVEfmt "), Le32(16), Le16(1), Le16(2),
                                Le32(44100), Le32(44100 * 4), Le16(4), Le16(16), B("data"), Le32(dataSize),
                                samples})));
}

TEST(CopyId3v2BlockFileTest, RealLameResultKeepsItsAudio) {
  TAVRIX_REQUIRE_TOOL("lame");
  TempDir dir;
  WriteToneWav(dir / "in.wav");
  const std::string command =
      "lame --quiet --add-id3v2 --tt Own '" + (dir / "in.wav") + "' '" + (dir / "r.mp3") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string encoded = ReadFile(dir / "r.mp3");
  const std::size_t ownTag = ExistingId3v2Length(B(encoded));
  ASSERT_GT(ownTag, 0u);  // lame wrote a tag of its own

  ASSERT_TRUE(CopyId3v2Block(dir / "r.mp3", kBlock));
  EXPECT_EQ(ReadFile(dir / "r.mp3"), AsString(kBlock) + encoded.substr(ownTag));
}

}  // namespace
}  // namespace tavrix
