// Tags through the whole program that earlier went missing: tagged WAV sources (RIFF INFO fields,
// an "id3 " chunk, both) to FLAC, MP3 and OGG, and WMA 8 and WMA 9 Standard results, which take
// all seven fields. tavrix-cli with the real tools; mutagen reads the results back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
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

std::string Le32(std::uint32_t n) {
  std::string b;
  test::PutLe(b, n, 4);
  return b;
}

std::string Chunk(const std::string& id, const std::string& data) {
  return id + Le32(static_cast<std::uint32_t>(data.size())) + data +
         (data.size() % 2 ? std::string(1, '\0') : "");
}

struct InfoId {
  const char* field;
  const char* id;
};

constexpr InfoId kInfoIds[] = {{"title", "INAM"}, {"artist", "IART"}, {"album", "IPRD"},  {"year", "ICRD"},
                               {"track", "ITRK"}, {"genre", "IGNR"},  {"comment", "ICMT"}};

std::string InfoChunk(const Fields& fields) {
  std::string body = "INFO";
  for (const InfoId& i : kInfoIds) {
    if (fields.count(i.field)) body += Chunk(i.id, fields.at(i.field) + std::string(1, '\0'));
  }
  return Chunk("LIST", body);
}

// An ID3v2 tag of `fields` as mutagen writes it.
std::string Id3Tag(const Fields& fields, const std::string& folder) {
  const std::string path = folder + "/tag.mp3";
  test::WriteFile(path, "");
  EXPECT_TRUE(test::WriteFields(path, "id3v23", fields));
  std::string tag = ReadFile(path);
  std::filesystem::remove(path);
  return tag;
}

// The tone with `before` between its format and data chunks and `after` behind the data, as
// ffmpeg places INFO and other taggers an ID3 chunk.
std::string TaggedWav(const std::string& before, const std::string& after) {
  const std::string tone = test::ToneWav(test::kTagTone);
  const std::size_t data = tone.find("data");
  std::string body = tone.substr(8, data - 8) + before + tone.substr(data) + after;
  return "RIFF" + Le32(static_cast<std::uint32_t>(body.size())) + body;
}

const Fields kInfoOnly = {{"album", "Info album"}, {"genre", "Info genre"}, {"title", "Info title"}};

struct WavSource {
  const char* name;
  bool info;
  bool id3;
  Fields expected;
};

// With both: the ID3 chunk lacks album and genre, INFO has those and another title.
Fields Id3WithoutAlbumAndGenre() {
  Fields fields = WithoutQuotes(kFields);
  fields.erase("album");
  fields.erase("genre");
  return fields;
}

Fields Merged() {
  Fields merged = Id3WithoutAlbumAndGenre();
  merged["album"] = kInfoOnly.at("album");
  merged["genre"] = kInfoOnly.at("genre");
  return merged;
}

const WavSource kWavSources[] = {
    {"Info", true, false, WithoutQuotes(kFields)},
    {"Id3Chunk", false, true, WithoutQuotes(kFields)},
    {"Both", true, true, Merged()},
};

struct Output {
  const char* name;
  const char* extension;
  const char* type;
  const char* tool;
  const char* needs;
};

const Output kOutputs[] = {
    {"Flac", "flac", "Type=3", "flac", nullptr},
    {"Mp3", "mp3", "Type=5", "lame", nullptr},
    {"Ogg", "ogg", "Type=8", "oggenc", "venc"},
};

void PrintTo(const WavSource& s, std::ostream* os) {
  *os << s.name;
}
void PrintTo(const Output& o, std::ostream* os) {
  *os << o.name;
}

test::CliResult Convert(const std::string& folder, const std::vector<std::string>& settings,
                        const std::string& name) {
  std::vector<std::string> args{"--set", "Hidden=1"};
  for (const std::string& s : settings) args.insert(args.end(), {"--set", s});
  args.push_back(name);
  return test::RunTavrixCli(folder, args);
}

class WavTagsTest : public ::testing::TestWithParam<std::tuple<WavSource, Output>> {};

TEST_P(WavTagsTest, ResultCarriesTheWavsFields) {
  const auto& [source, output] = GetParam();
  TAVRIX_REQUIRE_MUTAGEN();
  TAVRIX_REQUIRE_TOOL(output.tool);
  if (output.needs) {
    ASSERT_TRUE(test::Exists(kAdapters + "/" + output.needs));
  }
  TempDir dir;
  const bool both = source.info && source.id3;
  const std::string info = source.info ? InfoChunk(both ? kInfoOnly : WithoutQuotes(kFields)) : "";
  const std::string id3 =
      source.id3
          ? Chunk("id3 ", Id3Tag(both ? Id3WithoutAlbumAndGenre() : WithoutQuotes(kFields), dir.path()))
          : "";
  const std::string wav = TaggedWav(info, id3);
  test::WriteFile(dir / "x.wav", wav);

  const test::CliResult r = Convert(dir.path(), {output.type}, "x.wav");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "x.wav\nx.wav [Ok]\n");
  const std::string result = dir / (std::string("x.") + output.extension);
  EXPECT_EQ(ReadFields(result), source.expected);
  EXPECT_TRUE(test::DecodedPcm(result));
  EXPECT_EQ(ReadFile(dir / "x.wav"), wav);
}

INSTANTIATE_TEST_SUITE_P(WavSources, WavTagsTest,
                         ::testing::Combine(::testing::ValuesIn(kWavSources), ::testing::ValuesIn(kOutputs)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "To" +
                                  std::get<1>(info.param).name;
                         });

// The WMA 8 encoder takes title, author and description; the other four fields are written after
// the encode. The WMA 9 Standard script stand-in takes all seven itself.
TEST(WmaFieldsTest, WmaResultsGetAllSevenFields) {
  TAVRIX_REQUIRE_MUTAGEN();
  TAVRIX_REQUIRE_TOOL("flac");
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  // What the program reads to know that the script takes album, year, track and genre.
  EXPECT_NE(ReadFile(kAdapters + "/WMCmd.vbs").find("WM/Album"), std::string::npos);
  for (const auto& [name, settings] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"WMA 8", {"Type=11"}}, {"WMA 9 Standard", {"Type=11", "WMAPR=1"}}}) {
    SCOPED_TRACE(name);
    TempDir dir;
    ASSERT_TRUE(test::EncodeTone(dir / "x.flac"));
    ASSERT_TRUE(test::WriteFields(dir / "x.flac", "vorbis", kFields));
    const test::CliResult r = Convert(dir.path(), settings, "x.flac");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "x.flac\nx.flac [Ok]\n");
    // The copy after the encode carries the source's own values, quotes and all.
    EXPECT_EQ(ReadFields(dir / "x.wma"), kFields);
    EXPECT_TRUE(test::DecodedPcm(dir / "x.wma"));
  }
}

// With the copy after the encode left out (a tag in the run's folder that does nothing for a WMA
// result), the WMA 9 Standard script stand-in alone writes all seven fields; WM8EUTIL writes its
// three.
TEST(WmaFieldsTest, TheScriptStandInTakesTheFourFieldsWm8eutilDoesNot) {
  TAVRIX_REQUIRE_MUTAGEN();
  TAVRIX_REQUIRE_TOOL("flac");
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  const Fields plain = {{"title", "T"}, {"artist", "A"}, {"album", "Al"}, {"year", "2001"},
                        {"track", "7"}, {"genre", "G"},  {"comment", "C"}};
  const Fields three = {{"title", "T"}, {"artist", "A"}, {"comment", "C"}};
  for (const auto& [settings, expected] : std::vector<std::pair<std::vector<std::string>, Fields>>{
           {{"Type=11", "WMAPR=1"}, plain}, {{"Type=11"}, three}}) {
    TempDir dir;
    test::WriteFile(dir / "tag",
                    "#!/bin/sh\ncase \"$*\" in *.wma*) exit 0;; esac\nexec '" + kAdapters + "/tag' \"$@\"\n");
    ASSERT_EQ(chmod((dir / "tag").c_str(), 0755), 0);
    ASSERT_TRUE(test::EncodeTone(dir / "x.flac"));
    ASSERT_TRUE(test::WriteFields(dir / "x.flac", "vorbis", plain));
    const test::CliResult r = Convert(dir.path(), settings, "x.flac");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(ReadFields(dir / "x.wma"), expected) << settings.size();
  }
}

// A ".wav" that holds no RIFF WAVE file fails with its own text and is kept; nothing is written.
TEST(WavTagsNotRiffTest, RandomBytesNamedWavAreNotEncoded) {
  TAVRIX_REQUIRE_TOOL("lame");
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += static_cast<char>((i * 131 + 7) & 0xFF);
  test::WriteFile(dir / "noise.wav", bytes);
  const test::CliResult r = Convert(dir.path(), {"Type=5"}, "noise.wav");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "noise.wav\nnoise.wav [Ошибка: Файл не является WAV]\n");
  EXPECT_EQ(ReadFile(dir / "noise.wav"), bytes);
  EXPECT_EQ(test::ListFolder(dir.path()), (std::vector<std::string>{"cli.err", "cli.out", "noise.wav"}));
}

}  // namespace
}  // namespace tavrix
