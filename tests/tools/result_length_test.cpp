// The length a FLAC, MPEG audio, WavPack, Ogg Vorbis or ADTS result holds, read from its frames: whole files
// give the length of the WAV they were made from, cut ones less, and what is not of the format gives nothing
// (a decoder is to tell then). The files are made by the real encoders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"
#include "tools/ResultLength.h"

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
}

}  // namespace
}  // namespace tavrix
