// The adapters against what breaks a result: a disk that fills while the substitute writes (a
// small tmpfs), and file names that ffmpeg would read as a protocol. Every failure leaves the
// old target whole, the source untouched and no hidden file behind; every name is a file.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "adapters/support/OggLength.h"
#include "tests/e2e/AdapterTestSupport.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using Strings = std::vector<std::string>;

bool Shell(const std::string& line) {
  return std::system((line + " >/dev/null 2>&1").c_str()) == 0;
}

// Makes `target` with ffmpeg from `input` options; false when ffmpeg cannot.
bool MakeWithFfmpeg(const std::string& input, const std::string& output, const std::string& target) {
  return Shell("ffmpeg -nostdin -v error -y " + input + " " + output + " '" + target + "'");
}

const std::string kNoise = "-f lavfi -i anoisesrc=duration=6:sample_rate=44100:amplitude=0.5 -ac 2";

std::vector<std::string> Hidden(const std::string& folder) {
  std::vector<std::string> found;
  for (const std::string& name : test::ListFolder(folder))
    if (name.starts_with(".tavrix-")) found.push_back(name);
  return found;
}

struct FullDiskCase {
  const char* name;
  const char* adapter;
  const char* source;  // made in the source folder by ffmpeg with `make`
  const char* make;
  const char* target;  // on the full disk; empty: the result goes to standard output there
  Strings (*args)(const std::string& source, const std::string& target);
  Strings tools;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
  *os << c.name;
}

const FullDiskCase kFullDiskCases[] = {
    {"TtaEncode",
     "ttaenc",
     "song.wav",
     "-c:a pcm_s16le",
     "song.tta",
     [](const std::string& s, const std::string& t) {
       return Strings{"-e", s, "-o", t};
     },
     {"ffmpeg"}},
    {"TtaDecode",
     "ttaenc",
     "song.tta",
     "-c:a tta",
     "song.tmp.wav",
     [](const std::string& s, const std::string& t) {
       return Strings{"-d", s, "-o", t};
     },
     {"ffmpeg"}},
    {"Faac",
     "faac",
     "song.wav",
     "-c:a pcm_s16le",
     "song.aac",
     [](const std::string& s, const std::string& t) {
       return Strings{"-b", "256", "-q", "100", "--obj-type", "LC", s, "-o", t};
     },
     {"ffmpeg"}},
    {"NeroAacEnc",
     "neroAacEnc",
     "song.wav",
     "-c:a pcm_s16le",
     "song.mp4",
     [](const std::string& s, const std::string& t) {
       return Strings{"-cbr", "256000", "-lc", "-if", s, "-of", t};
     },
     {"ffmpeg"}},
    {"EncAacPlus",
     "enc_aacplus",
     "song.wav",
     "-c:a pcm_s16le",
     "song.aac",
     [](const std::string& s, const std::string& t) {
       return Strings{s, t, "--cbr", "256000", "--lc"};
     },
     {"ffmpeg"}},
    {"Naacenc",
     "naacenc",
     "song.wav",
     "-c:a pcm_s16le",
     "song.mp4",
     [](const std::string& s, const std::string& t) {
       return Strings{"-cbr256", "-lc", s, t};
     },
     {"ffmpeg"}},
    {"Wm8eutil",
     "WM8EUTIL",
     "song.wav",
     "-c:a pcm_s16le",
     "song.wma",
     [](const std::string& s, const std::string& t) {
       return Strings{"-input", s, "-output", t, "-a_setting", "192_44_2"};
     },
     {"ffmpeg"}},
    {"Cscript",
     "cscript",
     "song.wav",
     "-c:a pcm_s16le",
     "song.wma",
     [](const std::string& s, const std::string& t) {
       return Strings{"WMCmd.vbs", "-input",   s,         "-output",    t,         "-a_mode",
                      "0",         "-a_codec", "WMA9STD", "-a_setting", "192_44_2"};
     },
     {"ffmpeg"}},
    {"Venc",
     "venc",
     "song.wav",
     "-c:a pcm_s16le",
     "song.ogg",
     [](const std::string& s, const std::string& t) {
       return Strings{"-q8", s, t};
     },
     {"oggenc", "ffmpeg"}},
    {"BeSweet",
     "besweet",
     "song.ac3",
     "-c:a ac3",
     "song.tmp.wav",
     [](const std::string& s, const std::string& t) {
       return Strings{"-core(", "-2ch", "-input", s, "-output", t, ")"};
     },
     {"ffmpeg"}},
    {"Wmadec",
     "wmadec",
     "song.wma",
     "-c:a wmav2",
     "",
     [](const std::string& s, const std::string&) { return Strings{s}; },
     {"ffmpeg"}},
    {"NeroAacDec",
     "neroaacdec",
     "song.m4a",
     "-c:a aac",
     "song.tmp.wav",
     [](const std::string& s, const std::string& t) {
       return Strings{"-if", s, "-of", t};
     },
     {"faad", "ffmpeg"}},
    {"MacDecode",
     "mac",
     "song.ape",
     "",
     "song.tmp.wav",
     [](const std::string& s, const std::string& t) {
       return Strings{s, t, "-d"};
     },
     {"ffmpeg", "jmac", "java"}},
};

class FullDiskTest : public ::testing::TestWithParam<FullDiskCase> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) {
      if (std::getenv("CI")) FAIL() << "mounting a small tmpfs needs the superuser";
      GTEST_SKIP() << "mounting a small tmpfs needs the superuser";
    }
    std::filesystem::create_directories(dir_ / "src");
    std::filesystem::create_directories(disk_);
    ASSERT_EQ(mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=32k"), 0) << "cannot mount a tmpfs";
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(disk_.c_str(), MNT_DETACH);
  }

  test::TempDir dir_;
  std::string disk_ = dir_ / "disk";
  bool mounted_ = false;
};

TEST_P(FullDiskTest, ACutResultIsAFailureAndTheOldTargetStays) {
  const FullDiskCase& c = GetParam();
  for (const std::string& tool : c.tools) TAVRIX_REQUIRE_TOOL(tool);
  const std::string source = dir_ / (std::string("src/") + c.source);
  if (std::string(c.source).ends_with(".ape")) {
    const std::string wav = dir_ / "src/noise.wav";
    ASSERT_TRUE(MakeWithFfmpeg(kNoise, "-c:a pcm_s16le", wav));
    ASSERT_TRUE(Shell("jmac c2 '" + wav + "' '" + source + "'"));
  } else {
    ASSERT_TRUE(MakeWithFfmpeg(kNoise, c.make, source));
  }
  const std::string sourceBytes = test::ReadFile(source);
  const std::string target = disk_ + "/" + (c.target[0] ? c.target : "song.raw");
  test::WriteFile(target, "the old result");

  test::ProgramRun run;
  run.program = test::AdapterPath(c.adapter);
  run.args = c.args(source, target);
  run.folder = dir_.path();
  if (!c.target[0]) run.stdoutFile = disk_ + "/stdout.raw";  // the program's WAV for wmadec
  const test::ProgramResult r = test::RunProgram(run);

  EXPECT_GE(r.status, 2) << r.err;
  EXPECT_NE(r.status, 127) << r.err;
  EXPECT_EQ(test::ReadFile(target), "the old result");
  EXPECT_EQ(test::ReadFile(source), sourceBytes);
  EXPECT_TRUE(Hidden(disk_).empty());
  EXPECT_TRUE(Hidden(dir_ / "src").empty());
}

INSTANTIATE_TEST_SUITE_P(Adapters, FullDiskTest, ::testing::ValuesIn(kFullDiskCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A name such as "concat:a.ac3|b.ac3" is one file: read as ffmpeg's protocol it would give the
// two others one after the other.
TEST(ProtocolNames, AreFilesForEveryDecoder) {
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  struct Row {
    const char* adapter;
    const char* ext;
    const char* codec;
    Strings (*args)(const std::string& source, const std::string& target);
  };
  const Row rows[] = {
      {"besweet", "ac3", "-c:a ac3",
       [](const std::string& s, const std::string& t) {
         return Strings{"-core(", "-2ch", "-input", s, "-output", t, ")"};
       }},
      {"wmadec", "wma", "-c:a wmav2", [](const std::string& s, const std::string&) { return Strings{s}; }},
      {"ttaenc", "tta", "-c:a tta",
       [](const std::string& s, const std::string& t) {
         return Strings{"-d", s, "-o", t};
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.adapter);
    test::TempDir dir;
    const std::string ext = row.ext;
    const std::string tone = "-f lavfi -i sine=frequency=1000:sample_rate=44100:duration=";
    ASSERT_TRUE(MakeWithFfmpeg(tone + "1.5 -ac 2", row.codec, dir / ("a." + ext)));
    ASSERT_TRUE(MakeWithFfmpeg(tone + "1.5 -ac 2", row.codec, dir / ("b." + ext)));
    const std::string name = "concat:a." + ext + "|b." + ext;
    ASSERT_TRUE(MakeWithFfmpeg(tone + "0.5 -ac 2", row.codec, dir / name));

    test::ProgramRun run;
    run.program = test::AdapterPath(row.adapter);
    run.args = row.args(name, "out.wav");
    run.folder = dir.path();
    run.stdoutFile = dir / "stdout.raw";
    const test::ProgramResult r = test::RunProgram(run);
    ASSERT_EQ(r.status, 0) << r.err;

    double seconds = 0;
    if (std::string(row.adapter) == "wmadec") {
      seconds = static_cast<double>(test::ReadFile(dir / "stdout.raw").size()) / (44100.0 * 4);
    } else {
      const std::optional<test::WavAudio> wav = test::ReadWavAudio(test::ReadFile(dir / "out.wav"));
      ASSERT_TRUE(wav);
      seconds = wav->Seconds();
    }
    EXPECT_NEAR(seconds, 0.5, 0.1);
  }
}

// jmac (Java) cannot open every name the file system holds: bytes that are no UTF-8, letters
// its locale has no spelling for. It works on private names in the target's folder.
TEST(PrivateNames, ReachJmacForAnyName) {
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  TAVRIX_REQUIRE_TOOL("jmac");
  TAVRIX_REQUIRE_TOOL("java");
  test::TempDir dir;
  const std::string folder = dir / "Папка \xff";
  std::filesystem::create_directories(folder);
  const std::string source = folder + "/Песня \xfe\x80.wav";
  ASSERT_TRUE(MakeWithFfmpeg("-f lavfi -i sine=frequency=440:duration=1 -ac 2", "-c:a pcm_s16le", source));
  const std::string target = folder + "/Песня \xfe\x80.ape";

  test::ProgramRun run;
  run.program = test::AdapterPath("mac");
  run.args = {source, target, "-c2000"};
  run.folder = dir.path();
  const test::ProgramResult r = test::RunProgram(run);
  ASSERT_EQ(r.status, 0) << r.err;
  run.args = {target, dir / "back.wav", "-d"};
  ASSERT_EQ(test::RunProgram(run).status, 0);
  const std::optional<test::WavAudio> back = test::ReadWavAudio(test::ReadFile(dir / "back.wav"));
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->Seconds(), 1.0, 0.01);
  EXPECT_TRUE(Hidden(folder).empty());
}

// A substitute that says it succeeded but wrote a cut file (exit 0, no message) is found out by
// the length of what it wrote: the job fails and the old target stays.
TEST(LyingSubstitute, ACutResultIsFoundByItsLength) {
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  struct Row {
    const char* adapter;
    const char* tool;    // the fake that stands in for the Debian tool
    const char* result;  // what the fake hands over, made by ffmpeg from the 0.3 s tone
    const char* codec;
    const char* target;
    Strings (*args)(const std::string& source, const std::string& target);
    const char* source;  // 2 s, made by ffmpeg
    const char* sourceCodec;
  };
  const Row rows[] = {
      {"venc", "oggenc", "cut.ogg", "-c:a libvorbis", "song.ogg",
       [](const std::string& s, const std::string& t) {
         return Strings{"-q4", s, t};
       },
       "song.wav", "-c:a pcm_s16le"},
      {"neroaacdec", "faad", "cut.wav", "-c:a pcm_s16le", "song.tmp.wav",
       [](const std::string& s, const std::string& t) {
         return Strings{"-if", s, "-of", t};
       },
       "song.m4a", "-c:a aac"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.adapter);
    test::TempDir dir, tools;
    const std::string tone = "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=";
    ASSERT_TRUE(MakeWithFfmpeg(tone + "0.3 -ac 2", row.codec, dir / row.result));
    const std::string source = dir / row.source;
    ASSERT_TRUE(MakeWithFfmpeg(tone + "2 -ac 2", row.sourceCodec, source));
    const std::string sourceBytes = test::ReadFile(source);
    // The fake copies the cut file to the name it was told to write (oggenc -o NAME, faad -o NAME).
    test::InstallFakeTool(
        tools.path(), row.tool,
        std::string("copy ") + (dir / row.result) + " $" + (std::string(row.tool) == "oggenc" ? "5" : "7"));
    const std::string target = dir / row.target;
    test::WriteFile(target, "the old result");

    test::ProgramRun run;
    run.program = test::AdapterPath(row.adapter);
    run.args = row.args(source, target);
    run.folder = dir.path();
    run.path = tools.path() + ":/usr/bin:/bin";
    const test::ProgramResult r = test::RunProgram(run);
    EXPECT_GE(r.status, 2) << r.err;
    EXPECT_NE(r.status, 127) << r.err;
    EXPECT_NE(r.err.find("cut"), std::string::npos) << r.err;
    EXPECT_EQ(test::ReadFile(target), "the old result");
    EXPECT_EQ(test::ReadFile(source), sourceBytes);
    EXPECT_TRUE(Hidden(dir.path()).empty());
  }
}

// The Ogg length venc checks its result by, read from the file's own pages.
TEST(OggLength, IsTheLastWholePagesPosition) {
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  test::TempDir dir;
  const std::string ogg = dir / "tone.ogg";
  ASSERT_TRUE(MakeWithFfmpeg("-f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 -ac 2",
                             "-c:a libvorbis", ogg));
  const std::optional<double> whole = adapters::OggVorbisSeconds(ogg);
  ASSERT_TRUE(whole);
  EXPECT_NEAR(*whole, 3.0, 0.01);

  std::string bytes = test::ReadFile(ogg);
  bytes.resize(bytes.size() * 2 / 3);
  test::WriteFile(dir / "cut.ogg", bytes);
  const std::optional<double> cut = adapters::OggVorbisSeconds(dir / "cut.ogg");
  ASSERT_TRUE(cut);
  EXPECT_GT(*cut, 0.5);
  EXPECT_LT(*cut, 2.8);

  test::WriteFile(dir / "no.ogg", std::string(5000, 'x'));
  EXPECT_FALSE(adapters::OggVorbisSeconds(dir / "no.ogg"));
}

}  // namespace
}  // namespace tavrix
