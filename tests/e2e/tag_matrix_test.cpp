// Tags through the whole program: tavrix-cli converts a tagged source made by Debian tools (and
// tagged by mutagen) to each output format; mutagen reads the result's seven fields back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/e2e/TagTools.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::Fields;
using test::kFields;
using test::ReadFields;
using test::ReadFile;
using test::TempDir;
using test::WithoutQuotes;

const std::string kAdapters = TAVRIX_ADAPTERS_DIR;

// How the program carries a source's tag: tag copies it into the exchange stub as it is; the
// MP3, M4A and WMA readers hand it over on a command line, which takes no double quotes.
enum class Route { TagCopy, CommandLine };

struct Source {
  const char* name;
  const char* extension;
  const char* style;  // how mutagen tags it
  Route route;
  const char* needs;          // the codec adapter the program needs for this source
  const char* madeByAdapter;  // made by that adapter instead of a Debian tool
};

const Source kSources[] = {
    {"Mp3Id3v23", "mp3", "id3v23", Route::CommandLine, nullptr, nullptr},
    {"Mp3Id3v24", "mp3", "id3v24", Route::CommandLine, nullptr, nullptr},
    {"Flac", "flac", "vorbis", Route::TagCopy, nullptr, nullptr},
    {"Ogg", "ogg", "vorbis", Route::TagCopy, nullptr, nullptr},
    {"M4a", "m4a", "mp4", Route::CommandLine, nullptr, nullptr},
    {"Wma", "wma", "asf", Route::CommandLine, "wmadec", nullptr},
    {"Wv", "wv", "apev2", Route::TagCopy, "wvunpack", nullptr},
    {"Mpc", "mpc", "apev2", Route::TagCopy, nullptr, nullptr},
    {"Ape", "ape", "apev2", Route::TagCopy, "mac", "mac"},
    {"Tta", "tta", "id3v24", Route::TagCopy, "ttaenc", nullptr},
};

struct Output {
  const char* name;
  const char* extension;
  std::vector<std::string> settings;  // --set values choosing it
  const char* needs;                  // the codec adapter the program needs for it
  std::vector<std::string> tools;     // Debian tools it needs
};

const Output kOutputs[] = {
    {"Mp3", "mp3", {"Type=5"}, nullptr, {"lame"}},
    {"Flac", "flac", {"Type=3"}, nullptr, {"flac"}},
    {"Mp2", "mp2", {"Type=4"}, nullptr, {"twolame"}},
    {"Ogg", "ogg", {"Type=8"}, "venc", {}},
    {"M4a", "m4a", {"Type=1", "AACProfile=6", "MP4Ext=1"}, "faac", {}},
    {"M4aItunes", "m4a", {"Type=1", "MP4Ext=1"}, nullptr, {"ffmpeg"}},
    {"Wv", "wv", {"Type=12"}, "wavpack", {}},
    {"Mpc", "mpc", {"Type=6"}, "mppenc", {}},
    {"Tta", "tta", {"Type=9"}, "ttaenc", {}},
    {"Ape", "ape", {"Type=2"}, "mac", {}},
};

void PrintTo(const Source& s, std::ostream* os) {
  *os << s.name;
}
void PrintTo(const Output& o, std::ostream* os) {
  *os << o.name;
}

// The decoders the program runs for a source that Debian ships.
std::vector<std::string> DecodersOf(const Source& s) {
  const std::string ext = s.extension;
  if (ext == "mp3") return {"lame"};
  if (ext == "flac") return {"flac"};
  if (ext == "ogg") return {"oggdec"};
  if (ext == "m4a") return {"faad"};
  if (ext == "mpc") return {"mpcdec"};
  return {};
}

// The codec adapter a row needs must have been built with the rest.
#define REQUIRE_ADAPTER(name)                                                              \
  do {                                                                                     \
    if ((name) != nullptr) {                                                               \
      ASSERT_TRUE(test::Exists(kAdapters + "/" + (name))) << (name) << " adapter missing"; \
    }                                                                                      \
  } while (0)

// Makes the tagged source `folder/x.<ext>`.
bool MakeSource(const Source& s, const std::string& folder, const Fields& fields) {
  const std::string path = folder + "/x." + s.extension;
  if (s.madeByAdapter != nullptr) {
    test::WriteFile(folder + "/tone.wav", test::ToneWav(test::kTagTone));
    test::RunProgram({kAdapters + "/" + s.madeByAdapter, folder + "/tone.wav", path, "-c2000"});
    std::remove((folder + "/tone.wav").c_str());
  } else if (!test::EncodeTone(path)) {
    return false;
  }
  return test::WriteFields(path, s.style, fields);
}

test::CliResult Convert(const std::string& folder, const std::vector<std::string>& settings,
                        const std::string& name) {
  std::vector<std::string> args;
  for (const std::string& s : settings) {
    args.push_back("--set");
    args.push_back(s);
  }
  args.push_back("--set");
  args.push_back("Hidden=1");
  args.push_back(name);
  return test::RunTavrixCli(folder, args);
}

class TagMatrixTest : public ::testing::TestWithParam<std::tuple<Source, Output>> {};

TEST_P(TagMatrixTest, ResultCarriesTheSourcesSevenFields) {
  const auto& [source, output] = GetParam();
  REQUIRE_ADAPTER(source.needs);
  REQUIRE_ADAPTER(output.needs);
  TAVRIX_REQUIRE_MUTAGEN();
  if (source.madeByAdapter == nullptr) TAVRIX_REQUIRE_TOOL(test::EncoderFor(source.extension));
  for (const std::string& tool : DecodersOf(source)) TAVRIX_REQUIRE_TOOL(tool);
  for (const std::string& tool : output.tools) TAVRIX_REQUIRE_TOOL(tool);
  TAVRIX_REQUIRE_TOOL("ffmpeg");

  TempDir dir;
  ASSERT_TRUE(MakeSource(source, dir.path(), kFields));
  const std::string sourceName = std::string("x.") + source.extension;
  const std::string sourceBytes = ReadFile(dir / sourceName);
  test::WriteFile(dir / "other.txt", "kept");

  const test::CliResult r = Convert(dir.path(), output.settings, sourceName);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, sourceName + "\n" + sourceName + " [Ok]\n");

  const std::string result = dir / (std::string("x.") + output.extension);
  const bool sameFile = std::string(source.extension) == output.extension;
  // The raw ID3v2 copy of MP3 onto MP3 and the stub copy keep the quote; command lines drop it.
  const bool quotesKept = (source.route == Route::TagCopy && std::string(output.extension) != "m4a") ||
                          (sameFile && std::string(output.extension) == "mp3");
  EXPECT_EQ(ReadFields(result), quotesKept ? kFields : WithoutQuotes(kFields));
  EXPECT_TRUE(test::DecodedPcm(result)) << "the result does not decode";
  if (!sameFile) {
    EXPECT_EQ(ReadFile(dir / sourceName), sourceBytes);
  }
  EXPECT_EQ(ReadFile(dir / "other.txt"), "kept");
  EXPECT_FALSE(test::Exists(dir / "tagbuf.mpc"));
  EXPECT_FALSE(test::Exists(dir / "tagbuf.txt"));
}

INSTANTIATE_TEST_SUITE_P(SourcesToOutputs, TagMatrixTest,
                         ::testing::Combine(::testing::ValuesIn(kSources), ::testing::ValuesIn(kOutputs)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "To" +
                                  std::get<1>(info.param).name;
                         });

class TagThroughProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TAVRIX_REQUIRE_MUTAGEN();
    for (const char* tool : {"flac", "lame", "ffmpeg", "faad"}) TAVRIX_REQUIRE_TOOL(tool);
  }
  void TearDown() override {
    unsetenv("TAVRIX_ANSI_CODEPAGE");
    unsetenv("TAVRIX_OEM_CODEPAGE");
  }
  TempDir dir;
};

// FLAC onto FLAC next to the source: the encoder's result replaces the source, and the seven
// fields the source had come back onto it.
TEST_F(TagThroughProgramTest, FlacConvertedOntoItselfKeepsItsSevenFieldsAndItsAudio) {
  const Source& flac = kSources[2];
  ASSERT_TRUE(MakeSource(flac, dir.path(), kFields));
  const auto audio = test::DecodedPcm(dir / "x.flac");
  ASSERT_TRUE(audio);
  const test::CliResult r = Convert(dir.path(), {"Type=3"}, "x.flac");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(ReadFields(dir / "x.flac"), kFields);
  EXPECT_EQ(test::DecodedPcm(dir / "x.flac"), audio);
  EXPECT_EQ(test::ListFolder(dir.path()), (std::vector<std::string>{"cli.err", "cli.out", "x.flac"}));
}

// Under the Russian Windows code pages the values travel as 1251 (and 866) text between the
// program and the taggers, and still arrive whole.
TEST_F(TagThroughProgramTest, CyrillicRoundTripsUnderCodePage1251) {
  struct Case {
    const char* oem;
    int source;  // index into kSources
    int output;  // index into kOutputs
  };
  const Case cases[] = {
      {"65001", 1, 1},
      {"866", 1, 1},  // MP3 (ID3v2 values on the command line) to FLAC
      {"866", 4, 0},  // M4A (tg's listing) to MP3
      {"866", 2, 0},  // FLAC (tag's copy and listing) to MP3
  };
  for (const Case& c : cases) {
    const Source& source = kSources[c.source];
    const Output& output = kOutputs[c.output];
    SCOPED_TRACE(std::string(source.name) + " to " + output.name + ", OEM " + c.oem);
    TempDir folder;
    ASSERT_TRUE(MakeSource(source, folder.path(), kFields));
    setenv("TAVRIX_ANSI_CODEPAGE", "1251", 1);
    setenv("TAVRIX_OEM_CODEPAGE", c.oem, 1);
    const test::CliResult r = Convert(folder.path(), output.settings, std::string("x.") + source.extension);
    TearDown();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const Fields read = ReadFields(folder / (std::string("x.") + output.extension));
    EXPECT_EQ(read, source.route == Route::TagCopy ? kFields : WithoutQuotes(kFields));
  }
}

// Values no tagger should trust: very long, an embedded NUL, bytes that are not UTF-8, leading
// dashes. The conversion still succeeds, the result decodes, and the ordinary fields beside them
// arrive unchanged (so no value became an argument of its own).
TEST_F(TagThroughProgramTest, HostileValuesNeitherCrashNorSplitTheArgumentList) {
  std::string longTitle;
  for (int i = 0; i < 1000; ++i) longTitle += i % 2 ? "ж" : "q";
  longTitle += std::string(1000, 'e');
  const Fields hostile = {{"title", longTitle}, {"artist", "--artist -x"}, {"album", std::string("a\0b", 3)},
                          {"year", "2001"},     {"track", "-7"},           {"genre", "\xc3\xbf\xc3\xbe"}};
  struct Case {
    int source;
    int output;
  };
  // FLAC to MP3 (tag's copy), MP3 to FLAC (ID3v2 values on the command line; the genre written
  // as Latin-1 bytes, which are no UTF-8), FLAC to MP2.
  for (const Case& c : {Case{2, 0}, Case{1, 1}, Case{2, 2}}) {
    Source source = kSources[c.source];
    if (std::string(source.extension) == "mp3") source.style = "id3v24latin1";
    const Output& output = kOutputs[c.output];
    SCOPED_TRACE(std::string(source.name) + " to " + output.name);
    TempDir folder;
    ASSERT_TRUE(MakeSource(source, folder.path(), hostile));
    const test::CliResult r = Convert(folder.path(), output.settings, std::string("x.") + source.extension);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string result = folder / (std::string("x.") + output.extension);
    EXPECT_TRUE(test::DecodedPcm(result));
    const Fields read = ReadFields(result);
    EXPECT_EQ(read.count("title") ? read.at("title") : "", longTitle);
    EXPECT_EQ(read.count("artist") ? read.at("artist") : "", "--artist -x");
    EXPECT_EQ(read.count("year") ? read.at("year") : "", "2001");
    EXPECT_EQ(read.count("track") ? read.at("track") : "", "-7");
  }
}

}  // namespace
}  // namespace tavrix
