// The length a FLAC, MPEG audio, WavPack, Ogg Vorbis, ADTS, MP4, WMA, Musepack or Monkey's Audio result
// holds, read from its frames or counted headers: whole files give the length of the WAV they were made from,
// cut ones less, and what is not of the format gives nothing (a decoder is to tell then). The files are made
// by the real encoders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"
#include "tools/ResultLength.h"
#include "tools/WavLength.h"

namespace tavrix {
namespace {

using test::ReadFile;
using test::WriteFile;

bool Shell(const std::string& line) {
  return std::system((line + " >/dev/null 2>&1").c_str()) == 0;
}

struct Encoded {
  const char* name;
  const char* tool;
  const char* command;  // %W the WAV, %R the result
  const char* extension;
  double tolerance;  // the encoder's padding: at most this much more than the WAV
};

const Encoded kEncoded[] = {
    {"flac", "flac", "flac -s -f %W -o %R", "flac", 0.0},
    {"lame CBR", "lame", "lame --quiet -b 128 %W %R", "mp3", 0.0},
    {"lame VBR", "lame", "lame --quiet -V 4 %W %R", "mp3", 0.0},
    {"lame 8 kHz", "lame", "lame --quiet --resample 8 -V 6 %W %R", "mp3", 0.0},
    {"twolame", "twolame", "twolame --quiet %W %R", "mp2", 0.03},
    {"wavpack", "wavpack", "wavpack -q -y %W -o %R", "wv", 0.0},
    {"oggenc", "oggenc", "oggenc -Q -q 4 -o %R %W", "ogg", 0.0},
    {"opusenc", "opusenc", "opusenc --quiet %W %R", "opus", 0.03},
    {"ffmpeg TTA", "ffmpeg", "ffmpeg -nostdin -v error -y -i %W -c:a tta -f tta %R", "tta", 0.0},
    {"ffmpeg AAC", "ffmpeg", "ffmpeg -nostdin -v error -y -i %W -c:a aac -b:a 128k -f adts %R", "aac", 0.1},
    {"ffmpeg AAC in MP4", "ffmpeg", "ffmpeg -nostdin -v error -y -i %W -c:a aac -b:a 128k -f mp4 %R", "m4a",
     0.0},
    {"ffmpeg AAC in MP4, movie box first", "ffmpeg",
     "ffmpeg -nostdin -v error -y -i %W -c:a aac -b:a 96k -movflags +faststart -f mp4 %R", "mp4", 0.0},
    {"ffmpeg WMA", "ffmpeg", "ffmpeg -nostdin -v error -y -i %W -c:a wmav2 -b:a 128k -f asf %R", "wma", 0.05},
    {"mpcenc", "mpcenc", "mpcenc --silent %W %R", "mpc", 0.0},
    {"jmac", "jmac", "jmac c2000 %W %R", "ape", 0.0},
};

std::string Filled(std::string command, const std::string& wav, const std::string& result) {
  command.replace(command.find("%W"), 2, "'" + wav + "'");
  command.replace(command.find("%R"), 2, "'" + result + "'");
  return command;
}

TEST(ResultLengthTest, WholeFilesGiveTheirLengthAndCutOnesLess) {
  test::TempDir dir;
  const double seconds = 5.0;
  WriteFile(dir / "tone.wav", test::ToneWav({.seconds = seconds}));
  for (const Encoded& e : kEncoded) {
    SCOPED_TRACE(e.name);
    if (!test::RealToolAvailable(e.tool)) {
      if (std::getenv("CI") != nullptr) ADD_FAILURE() << e.tool << " is missing";
      continue;
    }
    const std::string result = dir / (std::string("tone.") + e.extension);
    ASSERT_TRUE(Shell(Filled(e.command, dir / "tone.wav", result)));
    const std::optional<WavLength> whole = ReadResultLength(result, e.extension);
    ASSERT_TRUE(whole);
    EXPECT_GE(whole->Seconds(), seconds - 0.002);
    EXPECT_LE(whole->Seconds(), seconds + e.tolerance + 0.002);

    const std::string bytes = ReadFile(result);
    for (const double part : {0.3, 0.75, 0.97}) {
      WriteFile(dir / (std::string("cut.") + e.extension),
                bytes.substr(0, static_cast<std::size_t>(bytes.size() * part)));
      const std::optional<WavLength> cut =
          ReadResultLength(dir / (std::string("cut.") + e.extension), e.extension);
      // A FLAC cut so far that no whole frame is left in its last MiB is left to a decoder.
      if (!cut) continue;
      EXPECT_LT(cut->Seconds(), seconds * part + 0.2) << part;
      EXPECT_LT(cut->Seconds(), seconds - 0.1) << part;
    }
  }
}

// The formats whose header counts the whole, against an independent decoder; then cut where a killed or
// starved writer would leave them. A cut file gives nothing (a decoder is to tell) or a length short enough
// to fail the check before the result takes its name, never the length of the whole.
struct Counted {
  const char* name;
  const char* encoder;  // the Encoded row that makes it
  const char* decoder;  // the independent decoder: %R the result, %D the WAV it writes
  double padding;       // what the check allows (VerifyResult's padding for the extension)
  double agreement;     // how near the decoder's length the read one is
};

const Counted kCounted[] = {
    // The edit list trims the last frame's padding, which ffmpeg's decoder keeps.
    {"MP4", "ffmpeg AAC in MP4", "ffmpeg -nostdin -v error -y -i %R %D", 0.15, 0.03},
    {"MP4, movie box first", "ffmpeg AAC in MP4, movie box first", "ffmpeg -nostdin -v error -y -i %R %D",
     0.15, 0.03},
    // The play duration counts whole packets; ffmpeg's decoder drops the encoder's delay.
    {"WMA", "ffmpeg WMA", "ffmpeg -nostdin -v error -y -i %R %D", 0.2, 0.05},
    {"Musepack", "mpcenc", "mpcdec %R %D", 0.1, 0.002},
    {"Monkey's Audio", "jmac", "ffmpeg -nostdin -v error -y -i %R %D", 0.0, 0.0},
};

const Encoded& EncodedRow(const char* name) {
  for (const Encoded& e : kEncoded)
    if (std::string(e.name) == name) return e;
  std::abort();
}

std::string Decode(std::string command, const std::string& result, const std::string& wav) {
  command.replace(command.find("%R"), 2, "'" + result + "'");
  command.replace(command.find("%D"), 2, "'" + wav + "'");
  return command;
}

TEST(ResultLengthTest, CountedFormatsMatchTheirDecoderAndCutOnesFailTheCheck) {
  test::TempDir dir;
  const double seconds = 3.0;
  const std::uint64_t sourceFrames = 3 * 44100;
  WriteFile(dir / "tone.wav", test::ToneWav({.seconds = seconds}));
  for (const Counted& c : kCounted) {
    SCOPED_TRACE(c.name);
    const Encoded& e = EncodedRow(c.encoder);
    const std::string decoderTool = std::string(c.decoder).substr(0, std::string(c.decoder).find(' '));
    if (!test::RealToolAvailable(e.tool) || !test::RealToolAvailable(decoderTool)) {
      if (std::getenv("CI") != nullptr) ADD_FAILURE() << e.tool << " or " << decoderTool << " is missing";
      continue;
    }
    const std::string result = dir / (std::string("tone.") + e.extension);
    ASSERT_TRUE(Shell(Filled(e.command, dir / "tone.wav", result)));
    ASSERT_TRUE(Shell(Decode(c.decoder, result, dir / "decoded.wav")));
    const std::optional<WavLength> decoded = MeasureWavAudio(dir / "decoded.wav");
    const std::optional<WavLength> whole = ReadResultLength(result, e.extension);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(whole);
    EXPECT_NEAR(whole->Seconds(), decoded->Seconds(), c.agreement + 1e-9);
    EXPECT_GE(whole->Seconds() * 44100, sourceFrames - 1.0);

    const std::string bytes = ReadFile(result);
    const std::string cutPath = dir / (std::string("cut.") + e.extension);
    for (const std::size_t keep : {std::size_t{16}, std::size_t{200}, std::size_t{2048}, bytes.size() / 2,
                                   bytes.size() - 200, bytes.size() - 1}) {
      SCOPED_TRACE(keep);
      WriteFile(cutPath, bytes.substr(0, keep));
      const std::optional<WavLength> cut = ReadResultLength(cutPath, e.extension);
      if (cut) {
        EXPECT_GT(seconds - cut->Seconds(), c.padding + 0.002);
      }
    }
  }
}

TEST(ResultLengthTest, WhatIsNotOfTheFormatGivesNothing) {
  test::TempDir dir;
  WriteFile(dir / "wav.flac", test::ToneWav({.seconds = 0.5}));
  WriteFile(dir / "wav.mp3", test::ToneWav({.seconds = 0.5}));
  WriteFile(dir / "junk.mp3", std::string(4096, 'x'));
  WriteFile(dir / "empty.flac", "");
  EXPECT_FALSE(ReadResultLength(dir / "wav.flac", "flac"));
  EXPECT_FALSE(ReadResultLength(dir / "wav.mp3", "mp3"));
  EXPECT_FALSE(ReadResultLength(dir / "junk.mp3", "mp3"));
  EXPECT_FALSE(ReadResultLength(dir / "empty.flac", "flac"));
  EXPECT_FALSE(ReadResultLength(dir / "missing.flac", "flac"));
  EXPECT_FALSE(ReadResultLength(dir / "wav.flac", "wv"));
  EXPECT_FALSE(ReadResultLength(dir / "wav.flac", "ogg"));
  EXPECT_FALSE(ReadResultLength(dir / "junk.mp3", "aac"));
  EXPECT_FALSE(ReadResultLength(dir / "wav.flac", "ape"));
  for (const char* extension : {"m4a", "mp4", "wma", "mpc", "ape"}) {
    SCOPED_TRACE(extension);
    EXPECT_FALSE(ReadResultLength(dir / "wav.flac", extension));
    EXPECT_FALSE(ReadResultLength(dir / "junk.mp3", extension));
    EXPECT_FALSE(ReadResultLength(dir / "empty.flac", extension));
  }
}

}  // namespace
}  // namespace tavrix
