// The check before a result takes its name: the result, decoded back by the program's own
// decoder, must last as long as the audio the encoder was given, within its encoder's padding.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/ResultCodes.h"
#include "engine/SourceFormats.h"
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
