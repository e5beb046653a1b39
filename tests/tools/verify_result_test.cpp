// The check before a result takes its name: the result, decoded back by the program's own
// decoder, must last as long as the audio the encoder was given, within its encoder's padding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/ResultCodes.h"
#include "engine/SourceFormats.h"
#include "tests/support/TestWav.h"
#include "tests/tools/ToolStepFixture.h"
#include "tools/VerifyResult.h"

namespace tavrix {
namespace {

using test::WriteFile;

std::string Le(std::uint32_t v, int size) {
  std::string b;
  for (int i = 0; i < size; ++i) b += static_cast<char>(v >> (8 * i));
  return b;
}

// 16-bit mono PCM at 8000 Hz.
std::string Wav(std::uint32_t frames) {
  const std::uint32_t bytes = frames * 2;
  return "RIFF" + Le(36 + bytes, 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(8000, 4) +
         Le(16000, 4) + Le(2, 2) + Le(16, 2) + "data" + Le(bytes, 4) + std::string(bytes, '\1');
}

class VerifyResultTest : public test::ToolStepTest {
 protected:
  VerifyResultTest() {
    Folder("out");
    job_.targetBase = dir_ / "out/song";
    job_.deleteSource = 1;
  }
  JobRecord job_;
};

TEST_F(VerifyResultTest, TheDecodedLengthMustMatchWithinTheEncodersPadding) {
  const WavLength given{8000, 8000};  // 1 s
  struct Case {
    const char* name;
    const char* result;   // under out/
    const char* decoder;  // fake installed, or null
    std::uint32_t decodedFrames;
    std::optional<WavLength> given;
    int expected;
  };
  const Case cases[] = {
      {"MP3 with its padding", "song.mp3", "lame.exe", 8000 + 400, given, kOk},
      {"MP3 cut short", "song.mp3", "lame.exe", 8000 - 2400, given, kResultNotVerified},
      {"FLAC exact", "song.flac", "flac.exe", 8000, given, kOk},
      {"FLAC one block short", "song.flac", "flac.exe", 8000 - 160, given, kResultNotVerified},
      {"no decoder for the result", "song.flac", nullptr, 8000, given, kResultNotVerified},
      {"the given audio unknown", "song.flac", "flac.exe", 8000, std::nullopt, kResultNotVerified},
      {"no audio given", "song.flac", "flac.exe", 0, WavLength{0, 8000}, kResultNotVerified},
      {"a WAV result is measured as it is", "song.wav", nullptr, 8000, given, kOk},
      {"Opus within its padding", "song.opus", "opusdec", 8000 + 320, given, kOk},
      {"Opus cut short", "song.opus", "opusdec", 8000 - 800, given, kResultNotVerified},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_ / "lame.exe");
    std::filesystem::remove(dir_ / "flac.exe");
    std::filesystem::remove(dir_ / "opusdec");
    WriteFile(dir_ / "decoded.wav", Wav(c.decodedFrames));
    if (c.decoder != nullptr) Install(c.decoder, "copy " + (dir_ / "decoded.wav") + " $LAST\n");
    job_.outputPath = dir_ / ("out/" + std::string(c.result));
    WriteFile(job_.outputPath, std::string(c.result).ends_with(".wav") ? Wav(c.decodedFrames) : "encoded");
    job_.givenFrames = c.given ? c.given->frames : 0;
    job_.givenRate = c.given ? c.given->rate : 0;
    EXPECT_EQ(VerifyResult(job_, ctx_), c.expected);
    EXPECT_EQ(test::ListFolder(dir_ / "out"), std::vector<std::string>{c.result});  // the decoded copy went
    std::filesystem::remove(job_.outputPath);
  }
}

// Results whose own tables count their length are checked without a decoder: the real encoders make them
// (before the fixture empties PATH), and where no decoder is to run the fake one installed writes a WAV
// that would give the opposite answer.
class CountedResultTest : public VerifyResultTest {
 protected:
  static constexpr double kSeconds = 3.0;

  struct Made {
    const char* name;
    const char* tool;
    const char* command;  // %W the WAV, %R the result
  };
  static constexpr Made kMade[] = {
      {"tone.m4a", "ffmpeg", "ffmpeg -nostdin -v error -y -i %W -c:a aac -b:a 128k -f mp4 %R"},
      {"tone.mp4", "ffmpeg", "ffmpeg -nostdin -v error -y -i %W -c:a aac -movflags +faststart -f mp4 %R"},
      {"tone.wma", "ffmpeg", "ffmpeg -nostdin -v error -y -i %W -c:a wmav2 -b:a 128k -f asf %R"},
      {"tone.mpc", "mpcenc", "mpcenc --silent --overwrite %W %R"},
      {"tone.ape", "jmac", "jmac c2000 %W %R"},
  };

  static void SetUpTestSuite() {
    made_ = new test::TempDir;
    test::WriteFile(*made_ / "tone.wav", test::ToneWav({.seconds = kSeconds}));
    for (const Made& m : kMade) {
      if (!test::RealToolAvailable(m.tool)) continue;
      std::string line = m.command;
      line.replace(line.find("%W"), 2, "'" + (*made_ / "tone.wav") + "'");
      line.replace(line.find("%R"), 2, "'" + (*made_ / m.name) + "'");
      if (std::system((line + " </dev/null >/dev/null 2>&1").c_str()) == 0)
        (*bytes_)[m.name] = test::ReadFile(*made_ / m.name);
    }
  }
  static void TearDownTestSuite() {
    delete made_;
    made_ = nullptr;
    bytes_->clear();
  }

  static test::TempDir* made_;
  static std::map<std::string, std::string>* bytes_;
};

test::TempDir* CountedResultTest::made_ = nullptr;
std::map<std::string, std::string>* CountedResultTest::bytes_ = new std::map<std::string, std::string>;

TEST_F(CountedResultTest, NoDecoderRunsWhereTheResultCountsItsLength) {
  struct Case {
    const char* name;
    const char* made;      // a kMade file
    const char* decoder;   // the fake installed
    const char* argument;  // where that decoder writes its WAV
    double keep;           // the part of the file kept
    double decoded;        // seconds of the fake decoder's WAV
    bool decodes;          // whether the decoder is to run
    int expected;
  };
  const Case cases[] = {
      {"MP4 whole", "tone.m4a", "faad.exe", "$LAST", 1.0, 1.0, false, kOk},
      {"MP4 with its movie box first, cut", "tone.mp4", "faad.exe", "$LAST", 0.5, 3.0, false,
       kResultNotVerified},
      {"MP4 cut before its movie box: decoded", "tone.m4a", "faad.exe", "$LAST", 0.5, 1.5, true,
       kResultNotVerified},
      {"WMA whole", "tone.wma", "wmadec.exe", "", 1.0, 1.0, false, kOk},
      {"WMA cut", "tone.wma", "wmadec.exe", "", 0.9, 3.0, false, kResultNotVerified},
      {"Musepack whole", "tone.mpc", "mpcdec.exe", "$LAST", 1.0, 1.0, false, kOk},
      {"Musepack cut", "tone.mpc", "mpcdec.exe", "$LAST", 0.6, 3.0, false, kResultNotVerified},
      {"Monkey's Audio whole", "tone.ape", "mac.exe", "$2", 1.0, 1.0, false, kOk},
      {"Monkey's Audio cut", "tone.ape", "mac.exe", "$2", 0.95, 3.0, false, kResultNotVerified},
  };
  const std::uint32_t rate = 44100;
  job_.givenFrames = static_cast<std::uint64_t>(kSeconds * rate);
  job_.givenRate = rate;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!bytes_->contains(c.made)) {
      if (std::getenv("CI") != nullptr) ADD_FAILURE() << "the encoder of " << c.made << " is missing";
      continue;
    }
    std::filesystem::remove(dir_ / c.decoder);
    WriteFile(dir_ / "decoded.wav", test::ToneWav({.seconds = c.decoded}));
    Install(c.decoder,
            *c.argument != 0 ? "copy " + (dir_ / "decoded.wav") + " " + c.argument + "\n" : "exit 0\n");
    started_.clear();
    const std::string& bytes = bytes_->at(c.made);
    job_.outputPath = dir_ / "out/song" + std::string(c.made).substr(4);
    WriteFile(job_.outputPath, bytes.substr(0, static_cast<std::size_t>(bytes.size() * c.keep)));
    EXPECT_EQ(VerifyResult(job_, ctx_), c.expected);
    EXPECT_EQ(started_.size(), c.decodes ? 1u : 0u);
    std::filesystem::remove(job_.outputPath);
  }
}

// A result is decoded back by the decoder that would route its type as a source, with the same
// MP4DEC rule: the one table answers both.
TEST_F(VerifyResultTest, TheResultIsDecodedByTheDecoderThatRoutesItsType) {
  struct Case {
    const char* extension;
    int mp4Decoder;
    const char* program;  // null: measured as a WAV, no tool runs
  };
  const Case cases[] = {
      {"mp3", 0, "lame.exe"},       {"mp2", 0, "besweet.exe"},    {"ogg", 0, "oggdec.exe"},
      {"mpc", 0, "mpcdec.exe"},     {"aac", 0, "faad.exe"},       {"aac", 1, "faad.exe"},
      {"m4a", 0, "faad.exe"},       {"m4a", 1, "neroaacdec.exe"}, {"mp4", 0, "faad.exe"},
      {"mp4", 1, "neroaacdec.exe"}, {"wma", 0, "wmadec.exe"},     {"ape", 0, "mac.exe"},
      {"wv", 0, "wvunpack.exe"},    {"flac", 0, "flac.exe"},      {"ofr", 0, "ofr.exe"},
      {"tta", 0, "ttaenc.exe"},     {"opus", 0, "opusdec"},       {"opus", 1, "opusdec"},
      {"wav", 0, nullptr},          {"wav", 1, nullptr},
  };
  for (const Case& c : cases)
    if (c.program != nullptr) Install(c.program, "exit 1\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " MP4DEC=" + std::to_string(c.mp4Decoder));
    started_.clear();
    job_.mp4Decoder = c.mp4Decoder;
    job_.outputPath = dir_ / ("out/song." + std::string(c.extension));
    WriteFile(job_.outputPath, "encoded");
    job_.givenFrames = 8000;
    job_.givenRate = 8000;
    EXPECT_EQ(VerifyResult(job_, ctx_), kResultNotVerified);

    const SourceFormat* route = FindSourceFormat(c.extension, job_);
    ASSERT_NE(route, nullptr);
    if (c.program == nullptr) {
      EXPECT_TRUE(started_.empty());
      EXPECT_FALSE(route->decoder.has_value());
    } else {
      ASSERT_EQ(started_.size(), 1u);
      EXPECT_TRUE(started_[0].commandLine.starts_with(std::string(c.program) + " "))
          << started_[0].commandLine;
      ASSERT_TRUE(route->decoder.has_value());
      EXPECT_TRUE(route->decoder->commandTemplate.starts_with(std::string(c.program) + " "));
    }
    EXPECT_EQ(test::ListFolder(dir_ / "out"), std::vector<std::string>{"song." + std::string(c.extension)});
    std::filesystem::remove(job_.outputPath);
  }
}

}  // namespace
}  // namespace tavrix
