// Sources carrying what modern taggers write, much larger than their audio: a 700 KB cover
// picture (Ogg Vorbis comments, MP4 'covr', FLAC, ID3v2) or a big comment packet. Through the
// built tavrix-cli with the real Debian tools each becomes a FLAC of the source's length, the
// source untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/e2e/ProbeAudio.h"
#include "tests/support/Sha256.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"

namespace tavrix::test {
namespace {

using Strings = std::vector<std::string>;

constexpr double kSeconds = 3;
constexpr double kLengthTolerance = 0.1;
constexpr int kPictureSize = 700 * 1024;

// A Python with mutagen; empty when there is none.
const std::string& MutagenPython() {
  static const std::string found = [] {
    for (const char* candidate : {"/usr/bin/python3", "python3"})
      if (ProgramOutput({candidate, ADD_PICTURE_PY, "check"})) return std::string(candidate);
    return std::string();
  }();
  return found;
}

struct CoverRow {
  const char* name;
  const char* ext;
  Strings encode;                 // makes the source from {tone} into {source}
  const char* what;               // "picture" or "comment"
  Strings tools;                  // real tools the row needs besides flac and ffprobe
  Strings sets;                   // further settings
  const char* adapter = nullptr;  // built under build/adapters for the row
};

const CoverRow kRows[] = {
    {"OggPicture", "ogg", {"oggenc", "-Q", "-o", "{source}", "{tone}"}, "picture", {"oggenc", "oggdec"}, {}},
    {"OggBigComment",
     "ogg",
     {"oggenc", "-Q", "-o", "{source}", "{tone}"},
     "comment",
     {"oggenc", "oggdec"},
     {}},
    {"M4aCover",
     "m4a",
     {"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", "{tone}", "-c:a", "aac", "-b:a", "128k", "{source}"},
     "picture",
     {"ffmpeg", "faad"},
     {}},
    {"M4aCoverNeroDecoder",
     "m4a",
     {"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", "{tone}", "-c:a", "aac", "-b:a", "128k", "{source}"},
     "picture",
     {"ffmpeg", "faad"},
     {"MP4DEC=1"},
     "neroaacdec"},
    {"FlacPicture", "flac", {"flac", "-s", "-f", "-o", "{source}", "{tone}"}, "picture", {"flac"}, {}},
    {"Mp3Apic", "mp3", {"lame", "--quiet", "{tone}", "{source}"}, "picture", {"lame"}, {}},
};

void PrintTo(const CoverRow& row, std::ostream* os) {
  *os << row.name;
}

Strings Filled(const Strings& args, const std::string& tone, const std::string& source) {
  Strings filled;
  for (const std::string& arg : args)
    filled.push_back(arg == "{tone}" ? tone : arg == "{source}" ? source : arg);
  return filled;
}

class CoverPicture : public ::testing::TestWithParam<CoverRow> {};

TEST_P(CoverPicture, BecomesAFlacOfTheSourcesLength) {
  const CoverRow& row = GetParam();
  for (const std::string& tool : row.tools) TAVRIX_REQUIRE_TOOL(tool);
  TAVRIX_REQUIRE_TOOL("flac");
  TAVRIX_REQUIRE_TOOL("ffprobe");
  TAVRIX_REQUIRE_TOOL("ffmpeg");
  if (MutagenPython().empty()) {
    if (std::getenv("CI")) FAIL() << "missing python3-mutagen";
    GTEST_SKIP() << "missing python3-mutagen";
  }
  if (row.adapter != nullptr) {
    ASSERT_TRUE(Exists(std::string(TAVRIX_ADAPTERS_DIR) + "/" + row.adapter)) << row.adapter;
  }
  TempDir dir;
  const std::string tone = dir / "tone.wav";
  WriteFile(tone, ToneWav({.levelDb = -12, .seconds = kSeconds, .frequency = 440}));
  const std::string source = dir / (std::string("Song.") + row.ext);
  ASSERT_TRUE(ProgramOutput(Filled(row.encode, tone, source))) << "could not make " << source;
  ASSERT_TRUE(
      ProgramOutput({MutagenPython(), ADD_PICTURE_PY, row.what, source, std::to_string(kPictureSize)}));
  // The tagged source is larger than the audio it decodes to: the case a whole-file measure refuses.
  const std::string sourceBytes = ReadFile(source);
  ASSERT_GT(sourceBytes.size(), ReadFile(tone).size());
  ASSERT_GT(sourceBytes.size(), static_cast<std::size_t>(kPictureSize));

  // Results go to a folder of their own, so a FLAC source is not replaced by its result.
  std::filesystem::create_directories(dir / "out");
  Strings args{"--set",  "Type=3", "--set",        "Hidden=1", "--set",
               "Norm=0", "--set",  "UseSrcPath=0", "--set",    "Path=" + dir / "out/"};
  for (const std::string& set : row.sets) args.insert(args.end(), {"--set", set});
  args.push_back(source);
  const CliResult r = RunTavrixCli(dir.path(), args);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const std::string name = std::string("Song.") + row.ext;
  EXPECT_EQ(r.out, name + "\n" + name + " [Ok]\n") << r.err;

  const std::string result = dir / "out/Song.flac";
  const std::optional<std::string> format = ProgramOutput(
      {"ffprobe", "-v", "error", "-show_entries", "format=format_name,duration", "-of", "csv=p=0", result});
  ASSERT_TRUE(format) << result;
  EXPECT_EQ(format->rfind("flac,", 0), 0u) << *format;
  EXPECT_NEAR(std::stod(format->substr(5)), kSeconds, kLengthTolerance) << *format;
  const std::optional<ProbedAudio> audio = ProbeAudio(result);
  ASSERT_TRUE(audio);
  EXPECT_NEAR(audio->seconds, kSeconds, kLengthTolerance);
  EXPECT_GT(audio->peak, 1000);
  EXPECT_EQ(Sha256Hex(ReadFile(source)), Sha256Hex(sourceBytes));
  // Nothing temporary is left: the result alone in its folder, the source folder as it was.
  EXPECT_EQ(ListFolder(dir / "out"), Strings{"Song.flac"});
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Sources, CoverPicture, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<CoverRow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tavrix::test
