// Accented Latin letters in the ISO-8859-1 frames of an ID3v2.3 MP3 (made by lame, tagged by
// mutagen) reach each result made by tavrix-cli as the same letters; mutagen reads them back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/e2e/TagTools.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::Fields;
using test::ReadFields;
using test::ReadFile;
using test::TempDir;

const std::string kAdapters = TAVRIX_ADAPTERS_DIR;

// Every value is Latin-1 throughout, so mutagen writes each frame in encoding 0.
const Fields kLatinFields = {
    {"title", "Café Déjà Vu"},
    {"artist", "Motörhead & Beyoncé"},
    {"album", "Señor ÿ façade"},
    {"year", "1999"},
    {"track", "3/9"},
    {"genre", "Électronique"},
    {"comment", "naïve\r\ncoöperate ß"},
};

struct Output {
  const char* name;
  const char* extension;
  const char* type;   // the Type setting choosing it
  const char* needs;  // the codec adapter the program needs for it
  const char* tool;   // the Debian tool it needs
};

const Output kOutputs[] = {
    {"Flac", "flac", "Type=3", nullptr, "flac"},
    {"Ogg", "ogg", "Type=8", "venc", "oggenc"},
    {"Mp3", "mp3", "Type=5", nullptr, "lame"},
};

void PrintTo(const Output& o, std::ostream* os) {
  *os << o.name;
}

test::CliResult Convert(const std::string& folder, const char* type, const std::string& name,
                        const char* ansiCodePage = nullptr) {
  if (ansiCodePage != nullptr) setenv("TAVRIX_ANSI_CODEPAGE", ansiCodePage, 1);
  const test::CliResult r = test::RunTavrixCli(folder, {"--set", type, "--set", "Hidden=1", name});
  unsetenv("TAVRIX_ANSI_CODEPAGE");
  return r;
}

class Latin1TagsTest : public ::testing::TestWithParam<Output> {
 protected:
  void SetUp() override {
    const Output& output = GetParam();
    if (output.needs != nullptr) {
      ASSERT_TRUE(test::Exists(kAdapters + "/" + output.needs)) << output.needs << " adapter missing";
    }
    TAVRIX_REQUIRE_MUTAGEN();
    for (const char* tool : {"lame", "ffmpeg", output.tool}) TAVRIX_REQUIRE_TOOL(tool);
  }

  // The source `x.mp3`, its bytes returned.
  std::string MakeSource(const Fields& fields) {
    EXPECT_TRUE(test::EncodeTone(dir / "x.mp3"));
    EXPECT_TRUE(test::WriteFields(dir / "x.mp3", "id3v23latin1", fields));
    return ReadFile(dir / "x.mp3");
  }

  TempDir dir;
};

TEST_P(Latin1TagsTest, AccentedLettersArriveAsTheSameLetters) {
  const Output& output = GetParam();
  const std::string sourceBytes = MakeSource(kLatinFields);
  // Mutagen itself reads the source as the values given: the frames really are Latin-1.
  ASSERT_EQ(ReadFields(dir / "x.mp3"), kLatinFields);
  ASSERT_NE(sourceBytes.find("Caf\xE9 D\xE9j\xE0 Vu"), std::string::npos);

  const test::CliResult r = Convert(dir.path(), output.type, "x.mp3");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "x.mp3\nx.mp3 [Ok]\n");

  const std::string result = dir / (std::string("x.") + output.extension);
  EXPECT_EQ(ReadFields(result), kLatinFields);
  EXPECT_TRUE(test::DecodedPcm(result)) << "the result does not decode";
  if (std::string(output.extension) != "mp3") {
    EXPECT_EQ(ReadFile(dir / "x.mp3"), sourceBytes);
  }
  EXPECT_FALSE(test::Exists(dir / "tagbuf.mpc"));
  EXPECT_FALSE(test::Exists(dir / "tagbuf.txt"));
}

INSTANTIATE_TEST_SUITE_P(Mp3Latin1To, Latin1TagsTest, ::testing::ValuesIn(kOutputs),
                         [](const auto& info) { return std::string(info.param.name); });

// Under the ANSI code page 1251 the bytes of an encoding 0 frame are that page's letters, as on a
// Russian system, where such frames commonly hold 1251 text; accented letters 1251 lacks are not
// among them.
class Latin1TagsUnder1251Test : public Latin1TagsTest {};

TEST_P(Latin1TagsUnder1251Test, FrameBytesReadAsTheCodePagesLetters) {
  const Output& output = GetParam();
  // The Latin-1 letters whose bytes are "Привет" in 1251.
  MakeSource({{"title", "Ïðèâåò"}, {"artist", "Plain ASCII"}});
  const test::CliResult r = Convert(dir.path(), output.type, "x.mp3", "1251");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string result = dir / (std::string("x.") + output.extension);
  // An MP3 result gets the source's frames byte for byte, which mutagen reads as Latin-1.
  const bool rawCopy = std::string(output.extension) == "mp3";
  EXPECT_EQ(ReadFields(result),
            (Fields{{"title", rawCopy ? "Ïðèâåò" : "Привет"}, {"artist", "Plain ASCII"}}));
}

INSTANTIATE_TEST_SUITE_P(Mp3Latin1To, Latin1TagsUnder1251Test, ::testing::ValuesIn(kOutputs),
                         [](const auto& info) { return std::string(info.param.name); });

// The other ways a source's tag is read: the ASF header reader (UTF-16), tg's listing, and tag's
// copy; each source tagged by mutagen, converted to FLAC.
struct OtherSource {
  const char* name;
  const char* extension;
  const char* style;
  const char* needs;    // the codec adapter that decodes it
  const char* decoder;  // or the Debian tool that does
};

const OtherSource kOtherSources[] = {
    {"Wma", "wma", "asf", "wmadec", nullptr},
    {"M4a", "m4a", "mp4", nullptr, "faad"},
    {"Ogg", "ogg", "vorbis", nullptr, "oggdec"},
};

void PrintTo(const OtherSource& s, std::ostream* os) {
  *os << s.name;
}

class Latin1OtherSourcesTest : public ::testing::TestWithParam<OtherSource> {};

TEST_P(Latin1OtherSourcesTest, AccentedLettersArriveInAFlacResult) {
  const OtherSource& source = GetParam();
  if (source.needs != nullptr) {
    ASSERT_TRUE(test::Exists(kAdapters + "/" + source.needs)) << source.needs << " adapter missing";
  }
  TAVRIX_REQUIRE_MUTAGEN();
  for (const char* tool : {"ffmpeg", "flac"}) TAVRIX_REQUIRE_TOOL(tool);
  if (source.decoder != nullptr) TAVRIX_REQUIRE_TOOL(source.decoder);
  TAVRIX_REQUIRE_TOOL(test::EncoderFor(source.extension));
  TempDir dir;
  const std::string name = std::string("x.") + source.extension;
  ASSERT_TRUE(test::EncodeTone(dir / name));
  ASSERT_TRUE(test::WriteFields(dir / name, source.style, kLatinFields));
  const test::CliResult r = Convert(dir.path(), "Type=3", name);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(ReadFields(dir / "x.flac"), kLatinFields);
}

INSTANTIATE_TEST_SUITE_P(SourcesToFlac, Latin1OtherSourcesTest, ::testing::ValuesIn(kOtherSources),
                         [](const auto& info) { return std::string(info.param.name); });

// An ID3v1 tag: "TAG", then fixed fields padded with zeros; version 1.1 keeps the track in the
// comment's last byte.
std::string Id3v1(const std::string& title, const std::string& artist, const std::string& album,
                  const std::string& year, const std::string& comment, int track, int genre) {
  const auto field = [](const std::string& text, std::size_t size) {
    std::string out = text.substr(0, size);
    out.resize(size, '\0');
    return out;
  };
  return "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) +
         field(comment, 28) + '\0' + static_cast<char>(track) + static_cast<char>(genre);
}

// An MP2 source with only an ID3v1 tag, whose text is Latin-1, is read by the tagger.
TEST(Latin1Id3v1Test, Mp2SourceWithAnId3v1TagGivesItsLettersToAFlacResult) {
  ASSERT_TRUE(test::Exists(kAdapters + "/besweet")) << "besweet adapter missing";
  TAVRIX_REQUIRE_MUTAGEN();
  for (const char* tool : {"twolame", "ffmpeg", "flac"}) TAVRIX_REQUIRE_TOOL(tool);
  TempDir dir;
  ASSERT_TRUE(test::EncodeTone(dir / "x.mp2"));
  test::WriteFile(dir / "x.mp2", ReadFile(dir / "x.mp2") + Id3v1("Caf\xE9 D\xE9j\xE0 Vu", "Mot\xF6rhead",
                                                                 "Se\xF1or \xFF", "1999", "na\xEFve", 3, 17));
  const test::CliResult r = Convert(dir.path(), "Type=3", "x.mp2");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(ReadFields(dir / "x.flac"), (Fields{{"title", "Café Déjà Vu"},
                                                {"artist", "Motörhead"},
                                                {"album", "Señor ÿ"},
                                                {"year", "1999"},
                                                {"track", "3"},
                                                {"genre", "Rock"},
                                                {"comment", "naïve"}}));
}

}  // namespace
}  // namespace tavrix
