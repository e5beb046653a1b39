// The length a FLAC, MPEG audio, WavPack, Ogg Vorbis, ADTS, MP4, WMA, Musepack or Monkey's Audio result
// holds, read from its frames or counted headers: whole files give the length of the WAV they were made from,
// cut ones less, and what is not of the format gives nothing (a decoder is to tell then). The files are made
// by the real encoders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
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
  return std::system((line + " </dev/null >/dev/null 2>&1").c_str()) == 0;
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
    {"mpcenc", "mpcenc", "mpcenc --silent --overwrite %W %R", "mpc", 0.0},
    {"jmac", "jmac", "jmac c2000 %W %R", "ape", 0.0},
};

// A shell command with each placeholder ("%W" the WAV, "%R" the result, "%D" a decoded WAV) given
// its path in single quotes.
std::string Filled(std::string command, std::initializer_list<std::pair<const char*, std::string>> paths) {
  for (const auto& [placeholder, path] : paths)
    command.replace(command.find(placeholder), 2, "'" + path + "'");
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
    ASSERT_TRUE(Shell(Filled(e.command, {{"%W", dir / "tone.wav"}, {"%R", result}})));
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
    ASSERT_TRUE(Shell(Filled(e.command, {{"%W", dir / "tone.wav"}, {"%R", result}})));
    ASSERT_TRUE(Shell(Filled(c.decoder, {{"%R", result}, {"%D", dir / "decoded.wav"}})));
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

std::uint64_t LeAt(const std::string& b, std::size_t at, int size) {
  std::uint64_t v = 0;
  for (int i = size; i-- > 0;) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
  return v;
}
void PutLeAt(std::string& b, std::size_t at, std::uint64_t v, int size) {
  for (int i = 0; i < size; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
void AddBeAt(std::string& b, std::size_t at, std::uint32_t add) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
  v += add;
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * (3 - i)));
}

// Where the GUID (as stored) of an ASF object starts.
std::size_t AsfObject(const std::string& b, const char* guid) {
  return b.find(std::string(guid, 16));
}
constexpr const char* kAsfFileProperties = "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65";
constexpr const char* kAsfData = "\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";

// A header that claims more than its file holds, or what its data does not bear out, gives no length a check
// would pass: no frames (the file is cut) or nothing (a decoder is to tell).
TEST(ResultLengthTest, HeadersClaimingMoreThanTheFileHoldsGiveNoLength) {
  enum class Gives { kNothing, kNoFrames };
  struct Claim {
    const char* name;
    const char* encoder;  // the Encoded row that makes it
    void (*change)(std::string& b);
    Gives gives;
  };
  const Claim kClaims[] = {
      {"APE: one frame more than the seek table lists", "jmac",
       [](std::string& b) { PutLeAt(b, 52 + 12, LeAt(b, 52 + 12, 4) + 1, 4); }, Gives::kNothing},
      {"APE: more audio data than the file holds", "jmac",
       [](std::string& b) { PutLeAt(b, 24, LeAt(b, 24, 4) + 1, 4); }, Gives::kNoFrames},
      {"APE: a frame starting past the audio data", "jmac",
       [](std::string& b) { PutLeAt(b, 52 + 24 + 4 * (LeAt(b, 52 + 12, 4) - 1), b.size(), 4); },
       Gives::kNothing},
      {"WMA: one packet more in both counts", "ffmpeg WMA",
       [](std::string& b) {
         const std::size_t props = AsfObject(b, kAsfFileProperties) + 24 + 32;
         const std::size_t data = AsfObject(b, kAsfData);
         PutLeAt(b, props, LeAt(b, props, 8) + 1, 8);
         PutLeAt(b, data + 40, LeAt(b, data + 40, 8) + 1, 8);
         PutLeAt(b, data + 16, LeAt(b, data + 16, 8) + LeAt(b, props + 36, 4), 8);
       },
       Gives::kNoFrames},
      {"WMA: counts that disagree", "ffmpeg WMA",
       [](std::string& b) {
         const std::size_t data = AsfObject(b, kAsfData);
         PutLeAt(b, data + 40, LeAt(b, data + 40, 8) - 1, 8);
       },
       Gives::kNothing},
      {"WMA: a play duration its packets do not reach", "ffmpeg WMA",
       [](std::string& b) {
         const std::size_t props = AsfObject(b, kAsfFileProperties) + 24 + 40;
         PutLeAt(b, props, LeAt(b, props, 8) + 20000000, 8);
       },
       Gives::kNothing},
      {"WMA: a broadcast file", "ffmpeg WMA",
       [](std::string& b) {
         const std::size_t flags = AsfObject(b, kAsfFileProperties) + 24 + 64;
         b[flags] = static_cast<char>(b[flags] | 1);
       },
       Gives::kNothing},
      {"MP4: a chunk past the media data", "ffmpeg AAC in MP4, movie box first",
       [](std::string& b) { AddBeAt(b, b.find("stco") + 12, 1 << 20); }, Gives::kNothing},
      {"MP4: more samples counted than sizes listed", "ffmpeg AAC in MP4",
       [](std::string& b) { AddBeAt(b, b.find("stsz") + 12, 1); }, Gives::kNothing},
      {"MP4: a last sample reaching past the media data", "ffmpeg AAC in MP4, movie box first",
       [](std::string& b) {
         const std::size_t stsz = b.find("stsz");
         std::uint32_t count = 0;
         for (int i = 0; i < 4; ++i) count = count << 8 | static_cast<std::uint8_t>(b[stsz + 12 + i]);
         AddBeAt(b, stsz + 16 + 4 * (count - 1), 4096);
       },
       Gives::kNothing},
  };
  test::TempDir dir;
  WriteFile(dir / "tone.wav", test::ToneWav({.seconds = 2.0}));
  for (const Claim& c : kClaims) {
    SCOPED_TRACE(c.name);
    const Encoded& e = EncodedRow(c.encoder);
    if (!test::RealToolAvailable(e.tool)) {
      if (std::getenv("CI") != nullptr) ADD_FAILURE() << e.tool << " is missing";
      continue;
    }
    const std::string result = dir / (std::string("tone.") + e.extension);
    ASSERT_TRUE(Shell(Filled(e.command, {{"%W", dir / "tone.wav"}, {"%R", result}})));
    ASSERT_TRUE(ReadResultLength(result, e.extension));
    std::string bytes = ReadFile(result);
    c.change(bytes);
    WriteFile(result, bytes);
    const std::optional<WavLength> read = ReadResultLength(result, e.extension);
    if (c.gives == Gives::kNothing) {
      EXPECT_FALSE(read) << read->Seconds();
    } else {
      ASSERT_TRUE(read);
      EXPECT_EQ(read->frames, 0u);
    }
  }
}

// Tags written after the encoder (by an independent tagger here) move the audio and grow the headers; the
// length read stays the untagged file's.
TEST(ResultLengthTest, TaggedCountedFormatsKeepTheirLength) {
  struct Tagged {
    const char* encoder;  // the Encoded row that makes it
    const char* tagging;  // Python with mutagen, the file as p
  };
  const Tagged kTagged[] = {
      {"ffmpeg AAC in MP4",
       "from mutagen.mp4 import MP4, MP4Cover\nf = MP4(p)\nf['\\xa9nam'] = ['Заголовок']\n"
       "f['covr'] = [MP4Cover(bytes(30000))]\nf.save()"},
      {"ffmpeg AAC in MP4, movie box first",
       "from mutagen.mp4 import MP4, MP4Cover\nf = MP4(p)\nf['\\xa9nam'] = ['Заголовок']\n"
       "f['covr'] = [MP4Cover(bytes(30000))]\nf.save()"},
      {"ffmpeg WMA",
       "from mutagen.asf import ASF\nf = ASF(p)\nf['Title'] = ['Заголовок']\n"
       "f['WM/AlbumTitle'] = ['a' * 3000]\nf.save()"},
      {"mpcenc", "from mutagen.apev2 import APEv2\nf = APEv2()\nf['Title'] = 'Заголовок'\nf.save(p)"},
      {"jmac", "from mutagen.apev2 import APEv2\nf = APEv2()\nf['Title'] = 'Заголовок'\nf.save(p)"},
      {"mpcenc",
       "from mutagen.id3 import ID3, TIT2\nt = ID3()\nt.add(TIT2(encoding=3, text='Заголовок'))\nt.save(p)"},
      {"jmac",
       "from mutagen.id3 import ID3, TIT2\nt = ID3()\nt.add(TIT2(encoding=3, text='Заголовок'))\nt.save(p)"},
  };
  if (!Shell("/usr/bin/python3 -c 'import mutagen'")) {
    if (std::getenv("CI") != nullptr) FAIL() << "python3-mutagen is missing";
    GTEST_SKIP() << "python3-mutagen is missing";
  }
  test::TempDir dir;
  WriteFile(dir / "tone.wav", test::ToneWav({.seconds = 2.0}));
  for (const Tagged& t : kTagged) {
    const Encoded& e = EncodedRow(t.encoder);
    SCOPED_TRACE(e.name);
    if (!test::RealToolAvailable(e.tool)) {
      if (std::getenv("CI") != nullptr) ADD_FAILURE() << e.tool << " is missing";
      continue;
    }
    const std::string result = dir / (std::string("tone.") + e.extension);
    ASSERT_TRUE(Shell(Filled(e.command, {{"%W", dir / "tone.wav"}, {"%R", result}})));
    const std::optional<WavLength> untagged = ReadResultLength(result, e.extension);
    const std::size_t untaggedSize = ReadFile(result).size();
    WriteFile(dir / "tag.py", std::string("import sys\np = sys.argv[1]\n") + t.tagging + "\n");
    ASSERT_TRUE(Shell("/usr/bin/python3 '" + (dir / "tag.py") + "' '" + result + "'"));
    const std::optional<WavLength> tagged = ReadResultLength(result, e.extension);
    ASSERT_TRUE(untagged);
    ASSERT_TRUE(tagged);
    EXPECT_GT(ReadFile(result).size(), untaggedSize + 20);
    EXPECT_EQ(tagged->frames, untagged->frames);
    EXPECT_EQ(tagged->rate, untagged->rate);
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
