// The taggers' side of the pictures: tag and tg keep a source's pictures in the side file beside
// the exchange files and put them into a result; Opus files are read and written like the other
// formats; a picture too large to carry is left out with a note, and the job still succeeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "tests/cli/CliProcess.h"
#include "tests/e2e/TagTools.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::kFields;
using test::ReadFields;
using test::ReadFile;
using test::TempDir;

const std::string kAdapters = TAVRIX_ADAPTERS_DIR;
const std::string kPicturesPy = PICTURES_PY;

constexpr std::size_t kTooLarge = 17 * 1024 * 1024;

// "TYPE MIME DESCHEX SHA256 SIZE" lines, one per picture, as pictures.py prints them.
std::vector<std::string> Pictures(const std::string& path) {
  const test::Ran ran = test::RunProgram({test::MutagenPython(), kPicturesPy, "read", path});
  EXPECT_EQ(ran.status, 0) << path;
  std::vector<std::string> lines;
  std::istringstream in(ran.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string BackCover(const std::vector<std::string>& pictures) {
  for (const std::string& p : pictures) {
    if (p.starts_with("4 ")) return p;
  }
  return {};
}

class PictureAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TAVRIX_REQUIRE_MUTAGEN();
    TAVRIX_REQUIRE_TOOL("ffmpeg");
  }

  // Runs one of the taggers in the test folder; standard error goes to dir/err.
  test::Ran Run(const std::string& line) {
    std::vector<std::string> args = SplitCommandLine(line);
    std::string shellLine = "exec";
    args[0] = kAdapters + "/" + args[0];
    for (const std::string& a : args) shellLine += " '" + a + "'";
    test::RunIn in;
    in.folder = dir.path();
    return test::RunProgram({"/bin/sh", "-c", shellLine + " 2>err"}, in);
  }

  // A front cover of `size` bytes and a small back cover, added back first.
  void AddPictures(const std::string& path, std::size_t frontSize, char fill = 'f') {
    std::string front = "\xFF\xD8\xFF\xE0";
    front.resize(frontSize, fill);
    test::WriteFile(dir / "front.jpg", front);
    test::WriteFile(dir / "back.png", "\x89PNG\r\n\x1A\n back");
    ASSERT_EQ(test::RunProgram({test::MutagenPython(), kPicturesPy, "add", path,
                                "4:image/png::" + dir / "back.png", "3:image/jpeg:6672:" + dir / "front.jpg"})
                  .status,
              0);
  }

  std::string Tone(const std::string& name, std::vector<std::string> encode) {
    test::WriteFile(dir / "tone.wav", test::ToneWav(test::kTagTone));
    for (std::string& a : encode) {
      if (a == "IN") a = dir / "tone.wav";
      if (a == "OUT") a = dir / name;
    }
    EXPECT_EQ(test::RunProgram(encode).status, 0) << name;
    return dir / name;
  }

  TempDir dir;
};

const std::vector<std::string> kOpusEncode = {"ffmpeg", "-v", "error", "-i", "IN", "-c:a", "libopus", "OUT"};

TEST_F(PictureAdapterTest, OpusTakesAndGivesFieldsAndPictures) {
  ASSERT_TRUE(test::EncodeTone(dir / "source.flac"));
  ASSERT_TRUE(test::WriteFields(dir / "source.flac", "vorbis", kFields));
  AddPictures(dir / "source.flac", 2000);
  const std::vector<std::string> pictures = Pictures(dir / "source.flac");
  ASSERT_EQ(pictures.size(), 2u);
  test::WriteFile(dir / "tagbuf.mpc", "");

  // FLAC to Opus through the exchange files, then Opus back to a fresh FLAC.
  ASSERT_EQ(Run("tag --hideinfo --hidenames --tofilen tagbuf.txt --fromfile source.flac tagbuf.mpc").status,
            0);
  EXPECT_TRUE(test::Exists(dir / "tagbuf.pic"));
  const std::string opus = Tone("result.opus", kOpusEncode);
  ASSERT_EQ(Run("tag --fromfile tagbuf.mpc result.opus").status, 0) << ReadFile(dir / "err");
  EXPECT_EQ(ReadFields(opus), kFields);
  EXPECT_EQ(Pictures(opus), (std::vector<std::string>{pictures[1], pictures[0]}));  // the front cover first
  EXPECT_TRUE(test::DecodedPcm(opus));

  std::filesystem::remove(dir / "tagbuf.pic");
  ASSERT_EQ(Run("tag --hideinfo --hidenames --tofilen tagbuf.txt --fromfile result.opus tagbuf.mpc").status,
            0);
  ASSERT_TRUE(test::EncodeTone(dir / "again.flac"));
  ASSERT_EQ(Run("tag --fromfile tagbuf.mpc again.flac").status, 0);
  EXPECT_EQ(ReadFields(dir / "again.flac"), kFields);
  EXPECT_EQ(Pictures(dir / "again.flac"), (std::vector<std::string>{pictures[1], pictures[0]}));
}

TEST_F(PictureAdapterTest, TgKeepsAnMp4sPicturesAndPutsThemIntoAnother) {
  ASSERT_TRUE(test::EncodeTone(dir / "source.m4a"));
  AddPictures(dir / "source.m4a", 2000);
  const std::vector<std::string> pictures = Pictures(dir / "source.m4a");
  ASSERT_EQ(pictures.size(), 2u);
  ASSERT_EQ(Run("tg source.m4a").status, 0);
  EXPECT_TRUE(test::Exists(dir / "tagbuf.pic"));
  ASSERT_TRUE(test::EncodeTone(dir / "result.m4a"));
  ASSERT_EQ(
      Run("tg result.m4a --album A --artist B --genre G --title T --track 1 --year 2000 --comment C").status,
      0);
  EXPECT_EQ(Pictures(dir / "result.m4a"), pictures);
}

// Over what a FLAC picture block holds: left out with a note, the smaller picture still carried.
TEST_F(PictureAdapterTest, APictureTooLargeIsLeftOutAndTheCopySucceeds) {
  TAVRIX_REQUIRE_TOOL("oggenc");
  const std::string ogg = Tone("source.ogg", {"oggenc", "-Q", "IN", "-o", "OUT"});
  AddPictures(ogg, kTooLarge);
  const std::vector<std::string> pictures = Pictures(ogg);
  ASSERT_EQ(pictures.size(), 2u);
  test::WriteFile(dir / "tagbuf.mpc", "");
  ASSERT_EQ(Run("tag --hideinfo --hidenames --tofilen tagbuf.txt --fromfile source.ogg tagbuf.mpc").status,
            0);
  EXPECT_NE(ReadFile(dir / "err").find("too large"), std::string::npos) << ReadFile(dir / "err");
  ASSERT_TRUE(test::EncodeTone(dir / "result.flac"));
  ASSERT_EQ(Run("tag --fromfile tagbuf.mpc result.flac").status, 0);
  EXPECT_EQ(Pictures(dir / "result.flac"), std::vector<std::string>{BackCover(pictures)});
}

// The same for a source the program reads itself (ID3v2), through tavrix-cli: the job is "[Ok]".
TEST_F(PictureAdapterTest, AnMp3WithAPictureTooLargeConvertsWithoutIt) {
  TAVRIX_REQUIRE_TOOL("lame");
  TAVRIX_REQUIRE_TOOL("flac");
  ASSERT_TRUE(test::EncodeTone(dir / "x.mp3"));
  AddPictures(dir / "x.mp3", kTooLarge);
  const std::vector<std::string> pictures = Pictures(dir / "x.mp3");
  ASSERT_EQ(pictures.size(), 2u);
  const test::CliResult r = test::RunTavrixCli(dir.path(), {"--set", "Hidden=1", "--set", "Type=3", "x.mp3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "x.mp3\nx.mp3 [Ok]\n");
  EXPECT_NE(r.err.find("too large"), std::string::npos) << r.err;
  EXPECT_EQ(Pictures(dir / "x.flac"), std::vector<std::string>{BackCover(pictures)});
}

// A full disk while the pictures are kept: tag says so, leaves no part of the side file, and the
// fields still reach the exchange stub.
TEST_F(PictureAdapterTest, ASideFileThatCannotBeWrittenLeavesNoPartAndTheFieldsGoIn) {
  ASSERT_TRUE(test::EncodeTone(dir / "source.flac"));
  ASSERT_TRUE(test::WriteFields(dir / "source.flac", "vorbis", kFields));
  AddPictures(dir / "source.flac", 60000);
  test::WriteFile(dir / "tagbuf.mpc", std::string(36, 'm'));
  test::RunIn in;
  in.folder = dir.path();
  in.fileSizeLimit = 20000;
  std::vector<std::string> args = SplitCommandLine(
      "tag --hideinfo --hidenames --tofilen tagbuf.txt --fromfile "
      "source.flac tagbuf.mpc");
  args[0] = kAdapters + "/tag";
  EXPECT_EQ(test::RunProgram(args, in).status, 3);
  EXPECT_FALSE(test::Exists(dir / "tagbuf.pic"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  EXPECT_EQ(ReadFields(dir / "tagbuf.mpc"), kFields);
}

// Workers in folders of their own: each result gets its own source's pictures.
TEST_F(PictureAdapterTest, ParallelJobsKeepTheirPicturesApart) {
  TAVRIX_REQUIRE_TOOL("flac");
  TAVRIX_REQUIRE_TOOL("lame");
  std::vector<std::string> names;
  for (char fill : {'a', 'b', 'c', 'd'}) {
    const std::string name = std::string(1, fill) + ".flac";
    ASSERT_TRUE(test::EncodeTone(dir / name));
    AddPictures(dir / name, 5000 + 100 * (fill - 'a'), fill);
    names.push_back(name);
  }
  std::vector<std::string> args{"--jobs", "4", "--set", "Hidden=1", "--set", "Type=5"};
  args.insert(args.end(), names.begin(), names.end());
  const test::CliResult r = test::RunTavrixCli(dir.path(), args);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const std::string& name : names) {
    const std::vector<std::string> source = Pictures(dir / name);
    ASSERT_EQ(source.size(), 2u);
    EXPECT_EQ(Pictures(dir / (name.substr(0, 1) + ".mp3")), (std::vector<std::string>{source[1], source[0]}))
        << name;
  }
  EXPECT_FALSE(test::Exists(dir / "tagbuf.pic"));
}

}  // namespace
}  // namespace tavrix
