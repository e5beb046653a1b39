// The source table: every decoder has one row that some source reaches, the rows' lines name
// their own tools, and the types listed to the user are exactly the types routed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/OutputFormat.h"
#include "engine/SourceFormats.h"
#include "engine/ToolRows.h"

namespace tavrix {
namespace {

// Each decoder and the program its line starts, as the command lines name them.
struct DecoderProgram {
  Decoder decoder;
  const char* program;
};

constexpr DecoderProgram kDecoderPrograms[] = {
    {Decoder::Mp3, "lame.exe"},         {Decoder::AacFaad, "faad.exe"}, {Decoder::AacNero, "neroaacdec.exe"},
    {Decoder::Ogg, "oggdec.exe"},       {Decoder::Mpc, "mpcdec.exe"},   {Decoder::BeSweet, "besweet.exe"},
    {Decoder::Dts, "dtsdec.exe"},       {Decoder::Wma, "wmadec.exe"},   {Decoder::Ape, "mac.exe"},
    {Decoder::WavPack, "wvunpack.exe"}, {Decoder::Flac, "flac.exe"},    {Decoder::Ofr, "ofr.exe"},
    {Decoder::Tta, "ttaenc.exe"},       {Decoder::Opus, "opusdec"},
};

std::string_view FirstWord(std::string_view line) {
  return line.substr(0, line.find(' '));
}

// Every combination of the options the conditions read.
std::vector<JobOptions> EveryCondition() {
  std::vector<JobOptions> all;
  for (int format : {kFormatMp3, kFormatOgg})
    for (int replayGain : {0, 1})
      for (int mp4Decoder : {0, 1}) {
        JobOptions options;
        options.formatId = format;
        options.replayGainMode = replayGain;
        options.mp4Decoder = mp4Decoder;
        all.push_back(options);
      }
  return all;
}

TEST(SourceFormats, EveryDecoderHasOneRowThatStartsItsOwnTool) {
  for (const DecoderProgram& d : kDecoderPrograms) {
    SCOPED_TRACE(d.program);
    int rows = 0;
    for (const SourceFormat& row : kSourceFormats) rows += row.decoder && row.decoder->id == d.decoder;
    EXPECT_EQ(rows, 1);
    const DecoderRow* row = FindDecoderRow(d.decoder);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, d.decoder);
    EXPECT_EQ(FirstWord(row->commandTemplate), d.program);
    if (!row->formatUnknownTemplate.empty()) {
      EXPECT_EQ(FirstWord(row->formatUnknownTemplate), d.program);
    }
    // The code a failed start reports is the one the missing-tool hint knows for that program.
    const ToolRow* tool = ToolRowForCode(row->notStartedCode);
    ASSERT_NE(tool, nullptr);
    std::string_view program = d.program;
    if (program.ends_with(".exe")) program.remove_suffix(4);
    EXPECT_EQ(tool->name, program);
  }
  int decoderRows = 0;
  for (const SourceFormat& row : kSourceFormats) decoderRows += row.decoder.has_value();
  EXPECT_EQ(decoderRows, static_cast<int>(std::size(kDecoderPrograms)));
}

// A row no job can reach would be a decoder (or a rule) that silently never runs.
TEST(SourceFormats, EveryRowIsReachedBySomeSource) {
  for (std::size_t i = 0; i < kSourceFormats.size(); ++i) {
    const SourceFormat& row = kSourceFormats[i];
    SCOPED_TRACE(row.extensions[0]);
    bool reached = false;
    for (const char* ext : row.extensions)
      for (const JobOptions& options : EveryCondition())
        if (ext != nullptr && FindSourceFormat(ext, options) == &row) reached = true;
    EXPECT_TRUE(reached) << "row " << i;
    // Only a decoding row has a decoder, and every decoding row has one.
    EXPECT_EQ(row.decoder.has_value(), row.action == RouteAction::Decode);
  }
}

TEST(SourceFormats, TheMp4DecoderSettingChoosesNeroForM4aAndMp4Only) {
  JobOptions faad;
  JobOptions nero;
  nero.mp4Decoder = 1;
  for (const char* ext : {"m4a", "MP4", "mp4"}) {
    ASSERT_NE(FindSourceFormat(ext, faad), nullptr);
    ASSERT_NE(FindSourceFormat(ext, nero), nullptr);
    EXPECT_EQ(FindSourceFormat(ext, faad)->decoder->id, Decoder::AacFaad) << ext;
    EXPECT_EQ(FindSourceFormat(ext, nero)->decoder->id, Decoder::AacNero) << ext;
  }
  EXPECT_EQ(FindSourceFormat("aac", nero)->decoder->id, Decoder::AacFaad);
}

TEST(SourceFormats, TheListedTypesAreExactlyTheRoutedOnesSortedOnce) {
  const std::vector<std::string_view> listed(kRoutedExtensions.begin(), kRoutedExtensions.end());
  const std::vector<std::string_view> expected = {"aac", "ac3",  "aif", "ape", "avi", "dts", "flac",
                                                  "m4a", "mp2",  "mp3", "mp4", "mpa", "mpc", "ofr",
                                                  "ogg", "opus", "tta", "vob", "wav", "wma", "wv"};
  EXPECT_EQ(listed, expected);
  std::set<std::string_view> inRows;
  for (const SourceFormat& row : kSourceFormats)
    for (const char* ext : row.extensions)
      if (ext != nullptr) inRows.insert(ext);
  EXPECT_EQ(std::vector<std::string_view>(inRows.begin(), inRows.end()), listed);
  for (std::string_view ext : listed) {
    EXPECT_TRUE(RoutesExtension(ext)) << ext;
    for (const JobOptions& options : EveryCondition())
      EXPECT_NE(FindSourceFormat(ext, options), nullptr) << ext;
  }
  for (std::string_view other : {"", "txt", "mp", "wav.", "flacc", "tmp"}) {
    EXPECT_FALSE(RoutesExtension(other)) << other;
    EXPECT_EQ(FindSourceFormat(other, JobOptions{}), nullptr) << other;
  }
}

}  // namespace
}  // namespace tavrix
