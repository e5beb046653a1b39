// The result path a job claims when it is queued is the path its encode step leaves the result
// under, for every output format and AAC encoder number; and the tool rows the plans are made of.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "engine/ToolRows.h"
#include "platform/Paths.h"
#include "platform/Sleeper.h"
#include "platform/WindowLookup.h"
#include "tests/aac/EnvSetting.h"
#include "tests/aac/FakeItunes.h"
#include "tests/tools/ToolStepFixture.h"
#include "tools/EncodeJob.h"
#include "tools/EncoderPlan.h"
#include "tools/ResultPath.h"

namespace tavrix {
namespace {

using test::Exists;
using test::ReadFile;
using test::WriteFile;

constexpr int kFormats = kFormatOpus + 1;

// Each fake encoder writes 100 bytes to the operand that names its output.
struct FakeEncoder {
  const char* file;
  const char* script;
};

constexpr FakeEncoder kFakeEncoders[] = {
    {"lame.exe", "write $LAST 100\n"},     {"mppenc.exe", "write $LAST 100\n"},
    {"mpcenc.exe", "write $LAST 100\n"},   {"venc.exe", "write $LAST 100\n"},
    {"mac.exe", "write $2 100\n"},         {"wavpack.exe", "write $LAST 100\n"},
    {"flac.exe", "write $LAST 100\n"},     {"twolame.exe", "write $LAST 100\n"},
    {"ofr.exe", "write $LAST 100\n"},      {"ttaenc.exe", "write $LAST 100\n"},
    {"opusenc", "write $LAST 100\n"},      {"faac.exe", "write $LAST 100\n"},
    {"naacenc.exe", "write $LAST 100\n"},  {"neroAacEnc.exe", "write $LAST 100\n"},
    {"enc_aacplus.exe", "write $2 100\n"}, {"cscript.exe", "write $5 100\n"},
    {"faad.exe", "write $2 200\n"},
};

class EncoderPlanTest : public test::ToolStepTest {
 protected:
  EncoderPlanTest() {
    Folder("in dir");
    Folder("out dir");
    Folder("iTunes Music");
    for (const FakeEncoder& fake : kFakeEncoders) Install(fake.file, fake.script);
    // iTunes (the scripted stand-in) converts with what it has stored.
    settings_.SetItunesMajorVersion(7);
    // Its file holds its own path: long enough for the ADTS extraction's input check.
    server_.script.trackFiles = {dir_ / "iTunes Music/Song 1, as the stand-in of iTunes converted it.m4a"};
  }

  void NewJob(int formatId, int aacEncoderId) {
    WriteFile(dir_ / "in dir/Song 1.wav", "RIFF samples");
    job_ = JobRecord{};
    job_.sourcePath = job_.entryPath = dir_ / "in dir/Song 1.wav";
    job_.sourceExt = "wav";
    job_.targetBase = dir_ / "out dir/Song 1";
    job_.formatId = formatId;
    job_.aacEncoderId = aacEncoderId;
    job_.bitrateMode = kModeVbr;
    job_.wmaCodec = 1;
    job_.wmaRateText = "Q90";
    job_.wmaSampleRateText = "44100";
  }

  // Every (format, encoder number) pair: the AAC numbers, one past each end, for AAC and MP4.
  static std::vector<std::pair<int, int>> Jobs() {
    std::vector<std::pair<int, int>> jobs;
    for (int format = 0; format < kFormats; ++format) {
      if (format != kFormatAac && format != kFormatMp4) {
        jobs.emplace_back(format, 0);
        continue;
      }
      for (int number = FirstAacEncoder() - 1; number <= LastAacEncoder() + 1; ++number)
        jobs.emplace_back(format, number);
    }
    return jobs;
  }

  test::EnvSetting profile_{"USERPROFILE", nullptr};
  test::EnvSetting xdg_{"XDG_CONFIG_HOME", nullptr};
  test::EnvSetting home_{"HOME", nullptr};
  test::FakeItunesServer server_;
  FakeWindowLookup fakeWindows_;
  FakeSleeper fakeSleeper_;
  StepContext itunesCtx_{launcher_, settings_, state_, shutdown_, server_, fakeWindows_, fakeSleeper_};
  JobRecord job_;
};

TEST_F(EncoderPlanTest, TheClaimedPathIsWhereTheEncodeLeavesTheResult) {
  for (int mp4Extension : {0, 1}) {
    settings_.SetMP4Ext(mp4Extension);
    for (const auto& [format, number] : Jobs()) {
      SCOPED_TRACE("format " + std::to_string(format) + ", encoder " + std::to_string(number) +
                   ", MP4 extension " + std::to_string(mp4Extension));
      NewJob(format, number);
      const std::optional<std::string> claimed = ExpectedResultPath(job_, settings_);
      const std::size_t started = started_.size();

      const int result = EncodeJob(job_, itunesCtx_);

      if (!claimed) {
        // Nothing to claim: nothing to encode either.
        EXPECT_EQ(result, kGeneralError);
        EXPECT_EQ(started_.size(), started);
        EXPECT_TRUE(test::ListFolder(dir_ / "out dir").empty());
        continue;
      }
      EXPECT_EQ(result, kOk);
      EXPECT_EQ(job_.outputPath, *claimed);
      EXPECT_EQ(FolderPart(*claimed), dir_ / "out dir/");
      // The staged file, the only one left, carries the result's extension.
      ASSERT_FALSE(job_.stagedPath.empty());
      EXPECT_EQ(test::ListFolder(dir_ / "out dir"), std::vector<std::string>{FileNamePart(job_.stagedPath)});
      EXPECT_EQ(test::MaskPrivateNames(FileNamePart(job_.stagedPath)),
                "<P>" + FileNamePart(*claimed).substr(FileNamePart(job_.targetBase).size()));
      std::filesystem::remove(job_.stagedPath);
    }
  }
}

TEST_F(EncoderPlanTest, AClaimedPathTheUserCannotWriteIsRefusedBeforeAnyTool) {
  for (const auto& [format, number] : Jobs()) {
    NewJob(format, number);
    const std::optional<std::string> claimed = ExpectedResultPath(job_, settings_);
    if (!claimed) continue;
    SCOPED_TRACE(*claimed);
    WriteFile(*claimed, "locked by the user");
    chmod(claimed->c_str(), 0444);
    const std::size_t started = started_.size();

    EXPECT_EQ(EncodeJob(job_, itunesCtx_), kResultReadOnly);

    EXPECT_EQ(started_.size(), started);
    EXPECT_TRUE(server_.journal.empty());
    EXPECT_EQ(ReadFile(*claimed), "locked by the user");
    EXPECT_EQ(ReadFile(dir_ / "in dir/Song 1.wav"), "RIFF samples");
    EXPECT_EQ(test::ListFolder(dir_ / "out dir"), std::vector<std::string>{FileNamePart(*claimed)});
    std::filesystem::remove(*claimed);
  }
}

// Planning changes nothing: the job, the folder and the tools are as they were.
TEST_F(EncoderPlanTest, PlanningChangesNothing) {
  for (const auto& [format, number] : Jobs()) {
    NewJob(format, number);
    job_.bitrateMode = kModeAbr;
    job_.mp3Bitrate = 320;
    const JobRecord before = job_;
    const ToolPlan plan = PlanEncoder(job_, job_.targetBase, settings_);
    EXPECT_EQ(job_.outputPath, before.outputPath);
    EXPECT_EQ(job_.mp3Bitrate, before.mp3Bitrate);
    EXPECT_EQ(plan.resultPath,
              plan.action == PlanAction::Nothing ? "" : job_.targetBase + plan.resultExtension);
  }
  EXPECT_TRUE(started_.empty());
  EXPECT_TRUE(test::ListFolder(dir_ / "out dir").empty());
}

// The claim's plan has the whole plan's paths and builds no command line (the WMA line reads the
// tag exchange file, which at queue time belongs to whatever job a worker runs).
TEST_F(EncoderPlanTest, TheClaimsPlanHasTheWholePlansPathsAndNoCommandLine) {
  for (const auto& [format, number] : Jobs()) {
    SCOPED_TRACE("format " + std::to_string(format) + ", encoder " + std::to_string(number));
    NewJob(format, number);
    const ToolPlan whole = PlanEncoder(job_, job_.targetBase, settings_);
    const ToolPlan paths = PlanEncoder(job_, job_.targetBase, settings_, PlanDetail::PathsOnly);
    EXPECT_EQ(paths.action, whole.action);
    EXPECT_EQ(paths.resultPath, whole.resultPath);
    EXPECT_EQ(paths.writePath, whole.writePath);
    EXPECT_EQ(paths.notStartedCode, whole.notStartedCode);
    EXPECT_TRUE(paths.commandLine.empty());
    EXPECT_EQ(whole.commandLine.empty(), whole.action != PlanAction::Launch);
  }
}

TEST(ToolRowsTest, EveryAacEncoderNumberHasExactlyOneRow) {
  for (int number = FirstAacEncoder(); number <= LastAacEncoder(); ++number) {
    int rows = 0;
    for (const ToolRow& row : ToolRows())
      if (row.firstAacEncoder >= 0 && number >= row.firstAacEncoder && number <= row.lastAacEncoder) ++rows;
    EXPECT_EQ(rows, 1) << number;
    ASSERT_NE(ToolRowForAacEncoder(number), nullptr) << number;
  }
  EXPECT_EQ(ToolRowForAacEncoder(FirstAacEncoder() - 1), nullptr);
  EXPECT_EQ(ToolRowForAacEncoder(LastAacEncoder() + 1), nullptr);
  // The encoder list: naacenc's number is what no selection gives.
  EXPECT_STREQ(ToolRowForAacEncoder(AacEncoderForListIndex(-1))->name, "naacenc");
  EXPECT_STREQ(ToolRowForAacEncoder(AacEncoderForListIndex(0))->name, "faac");
}

TEST(ToolRowsTest, EveryFormatWithAToolHasItsRows) {
  for (int format = 0; format < kFormats; ++format) {
    std::vector<const ToolRow*> rows;
    for (const ToolRow& row : ToolRows())
      if (row.formatId == format) rows.push_back(&row);
    if (format == kFormatWav || format == kFormatAac || format == kFormatMp4) {
      // WAV runs no tool; AAC and MP4 go by the encoder number.
      EXPECT_TRUE(rows.empty()) << format;
    } else if (format == kFormatWma) {
      // The codec chooses between wm8eutil and the script.
      ASSERT_EQ(rows.size(), 2u);
      EXPECT_STREQ(rows[0]->name, "WM8EUTIL");
      EXPECT_STREQ(rows[1]->name, "cscript");
      EXPECT_EQ(ToolRowForFormat(format), nullptr);
    } else {
      ASSERT_EQ(rows.size(), 1u) << format;
      EXPECT_EQ(ToolRowForFormat(format), rows[0]) << format;
    }
  }
}

TEST(ToolRowsTest, OnlyTheAacEncodersFromFaacOnAlsoTakeOneAsSuccess) {
  for (const ToolRow& row : ToolRows()) {
    EXPECT_TRUE(IsSuccessExit(row, 0)) << row.name;
    const bool exitOne = row.firstAacEncoder >= AacEncoderNumber("faac") && row.commandTemplate != nullptr;
    EXPECT_EQ(IsSuccessExit(row, 1), exitOne) << row.name;
    EXPECT_FALSE(IsSuccessExit(row, 2)) << row.name;
  }
}

// Every encoder's row names its result, and every name a row gives is one a result can take.
TEST(ToolRowsTest, EveryEncoderRowHasATemplateAndAResult) {
  std::set<std::string> extensions;
  for (const ToolRow& row : ToolRows()) {
    const bool encoder = row.formatId >= 0 || row.firstAacEncoder >= 0;
    if (!encoder) continue;
    if (row.extension) extensions.insert(row.extension);
    // Only iTunes converts without a command line.
    EXPECT_EQ(row.commandTemplate == nullptr, std::string(row.name) == "iTunes") << row.name;
  }
  EXPECT_EQ(extensions, (std::set<std::string>{".aac", ".ape", ".flac", ".mp2", ".mp3", ".mpc", ".ofr",
                                               ".ogg", ".opus", ".tta", ".wma", ".wv"}));
}

}  // namespace
}  // namespace tavrix
