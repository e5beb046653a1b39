// Exact command lines of the AAC encoders, and what each encoder receives when its line is run.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "aac/BuildAacCommand.h"
#include "aac/EncodeWithItunes.h"
#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "engine/ToolLauncher.h"
#include "tests/support/StepContextParts.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolReceives.h"

namespace tavrix {
namespace {

using test::CurrentDirGuard;
using test::TempDir;

constexpr const char* kSource = "/music/Группа - Альбом/01 Intro.wav";
constexpr const char* kBase = "/out/01 Intro";

struct AacCommandCase {
  const char* name;
  void (*setup)(JobRecord& job, ToolSettings& settings);
  int expectedCode;
  const char* expectedOutputPath;  // the file the encoder is given to write
  const char* expectedCommandLine;
  const char* tool;
  std::vector<std::string> expectedArgs;
};

// Shows the case by its name in test output.
void PrintTo(const AacCommandCase& c, std::ostream* os) {
  *os << c.name;
}

const AacCommandCase kAacCommandCases[] = {
    {"FaacLcAbrWithTns",
     [](JobRecord& j, ToolSettings& s) {
       j.aacEncoderId = 6, j.formatId = kFormatAac, j.bitrateMode = kModeAbr, j.aacBitrate = 128;
       j.secondaryNumber = 0, j.optionChecked = 1, j.valueNumber = 77;
       s.SetqFAAC(500);
     },
     kFaacNotStarted,
     "/out/01 Intro.aac",
     "faac.exe -b 128 -q 500 --obj-type LC --tns \"/music/Группа - Альбом/01 Intro.wav\" -o \"/out/01 "
     "Intro.aac\"",
     "faac.exe",
     {"-b", "128", "-q", "500", "--obj-type", "LC", "--tns", kSource, "-o", "/out/01 Intro.aac"}},
    {"FaacMainVbrCutOffInProgramPartMp4",
     [](JobRecord& j, ToolSettings& s) {
       j.aacEncoderId = 7, j.formatId = kFormatMp4, j.bitrateMode = kModeVbr, j.valueNumber = 100;
       j.secondaryNumber = 16000, j.aacBitrate = 128;
       s.SetMP4Ext(1);
     },
     kFaacNotStarted,
     "/out/01 Intro.m4a",
     "faac.exe -c 16000 -q 100 -w --obj-type Main \"/music/Группа - Альбом/01 Intro.wav\" -o \"/out/01 "
     "Intro.m4a\"",
     "faac.exe",
     {"-c", "16000", "-q", "100", "-w", "--obj-type", "Main", kSource, "-o", "/out/01 Intro.m4a"}},
    {"FaacLtpAbrUsesSettingQuality",
     [](JobRecord& j, ToolSettings& s) {
       j.aacEncoderId = 8, j.formatId = kFormatMp4, j.bitrateMode = kModeAbr, j.aacBitrate = 96;
       s.SetqFAAC(150);
     },
     kFaacNotStarted,
     "/out/01 Intro.mp4",
     "faac.exe -b 96 -q 150 -w --obj-type LTP \"/music/Группа - Альбом/01 Intro.wav\" -o \"/out/01 "
     "Intro.mp4\"",
     "faac.exe",
     {"-b", "96", "-q", "150", "-w", "--obj-type", "LTP", kSource, "-o", "/out/01 Intro.mp4"}},
    {"NeroAutoVbrHalfQuality",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 10, j.formatId = kFormatAac, j.bitrateMode = kModeVbr, j.neroQuality = 500;
     },
     kNeroaacencNotStarted,
     "/out/01 Intro.tmp.mp4",
     "neroAacEnc.exe -q 0.500 -if \"/music/Группа - Альбом/01 Intro.wav\" -of \"/out/01 Intro.tmp.mp4\"",
     "neroAacEnc.exe",
     {"-q", "0.500", "-if", kSource, "-of", "/out/01 Intro.tmp.mp4"}},
    {"NeroAutoVbrLowestQualityMp4",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 10, j.formatId = kFormatMp4, j.bitrateMode = kModeVbr, j.neroQuality = 10;
       j.neroTwoPass = 1;
     },
     kNeroaacencNotStarted,
     "/out/01 Intro.mp4",
     "neroAacEnc.exe -q 0.010 -if \"/music/Группа - Альбом/01 Intro.wav\" -of \"/out/01 Intro.mp4\"",
     "neroAacEnc.exe",
     {"-q", "0.010", "-if", kSource, "-of", "/out/01 Intro.mp4"}},
    {"NeroLcCbrIgnoresTwoPass",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 11, j.formatId = kFormatAac, j.bitrateMode = kModeCbr, j.neroBitrate = 128000;
       j.neroTwoPass = 1;
     },
     kNeroaacencNotStarted,
     "/out/01 Intro.tmp.mp4",
     "neroAacEnc.exe -cbr 128000 -lc -if \"/music/Группа - Альбом/01 Intro.wav\" -of \"/out/01 "
     "Intro.tmp.mp4\"",
     "neroAacEnc.exe",
     {"-cbr", "128000", "-lc", "-if", kSource, "-of", "/out/01 Intro.tmp.mp4"}},
    {"NeroHeAbrTwoPassM4a",
     [](JobRecord& j, ToolSettings& s) {
       j.aacEncoderId = 12, j.formatId = kFormatMp4, j.bitrateMode = kModeAbr, j.neroBitrate = 64000;
       j.neroTwoPass = 1;
       s.SetMP4Ext(1);
     },
     kNeroaacencNotStarted,
     "/out/01 Intro.m4a",
     "neroAacEnc.exe -br 64000 -he -2pass -if \"/music/Группа - Альбом/01 Intro.wav\" -of \"/out/01 "
     "Intro.m4a\"",
     "neroAacEnc.exe",
     {"-br", "64000", "-he", "-2pass", "-if", kSource, "-of", "/out/01 Intro.m4a"}},
    {"NeroHev2AacTemporaryTakesMp4Extension",
     [](JobRecord& j, ToolSettings& s) {
       j.aacEncoderId = 13, j.formatId = kFormatAac, j.bitrateMode = kModeVbr, j.neroQuality = 250;
       s.SetMP4Ext(1);
     },
     kNeroaacencNotStarted,
     "/out/01 Intro.tmp.m4a",
     "neroAacEnc.exe -q 0.250 -hev2 -if \"/music/Группа - Альбом/01 Intro.wav\" -of \"/out/01 "
     "Intro.tmp.m4a\"",
     "neroAacEnc.exe",
     {"-q", "0.250", "-hev2", "-if", kSource, "-of", "/out/01 Intro.tmp.m4a"}},
    {"AacPlusHeNamesBeforeOptions",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 15, j.formatId = kFormatAac, j.valueNumber = 48, j.ofrSeekIndex = 0, j.extraIndex = 3;
     },
     kEncAacplusNotStarted,
     "/out/01 Intro.aac",
     "enc_aacplus.exe \"/music/Группа - Альбом/01 Intro.wav\" \"/out/01 Intro.aac\" --cbr 48000 --mpeg2aac "
     "--pns "
     "--speech",
     "enc_aacplus.exe",
     {kSource, "/out/01 Intro.aac", "--cbr", "48000", "--mpeg2aac", "--pns", "--speech"}},
    {"AacPlusLcMp4NeverMpeg2",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 14, j.formatId = kFormatMp4, j.valueNumber = 64, j.ofrSeekIndex = 0, j.extraIndex = 0;
     },
     kEncAacplusNotStarted,
     "/out/01 Intro.mp4",
     "enc_aacplus.exe \"/music/Группа - Альбом/01 Intro.wav\" \"/out/01 Intro.mp4\" --cbr 64000 --mp4box "
     "--lc",
     "enc_aacplus.exe",
     {kSource, "/out/01 Intro.mp4", "--cbr", "64000", "--mp4box", "--lc"}},
    {"AacPlusHighMpeg4Speech",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 16, j.formatId = kFormatAac, j.valueNumber = 32, j.ofrSeekIndex = 1, j.extraIndex = 2;
     },
     kEncAacplusNotStarted,
     "/out/01 Intro.aac",
     "enc_aacplus.exe \"/music/Группа - Альбом/01 Intro.wav\" \"/out/01 Intro.aac\" --cbr 32000 --high "
     "--speech",
     "enc_aacplus.exe",
     {kSource, "/out/01 Intro.aac", "--cbr", "32000", "--high", "--speech"}},
    {"NaacencFirstPresetHighQualityAac",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 5, j.formatId = kFormatAac, j.bitrateMode = kModeVbr, j.aacPresetIndex = 0;
       j.aacSpeedIndex = 0, j.channelMode = kChannelsStereo;
     },
     kNaacencNotStarted,
     "/out/01 Intro.mp4",
     "naacenc.exe -tape -qh -he -exportiso \"/music/Группа - Альбом/01 Intro.wav\" \"/out/01 Intro.mp4\"",
     "naacenc.exe",
     {"-tape", "-qh", "-he", "-exportiso", kSource, "/out/01 Intro.mp4"}},
    {"NaacencLastPresetFast",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 5, j.formatId = kFormatMp4, j.bitrateMode = kModeVbr, j.aacPresetIndex = 7;
       j.aacSpeedIndex = 1;
     },
     kNaacencNotStarted,
     "/out/01 Intro.mp4",
     "naacenc.exe -transcoding -qf -he \"/music/Группа - Альбом/01 Intro.wav\" \"/out/01 Intro.mp4\"",
     "naacenc.exe",
     {"-transcoding", "-qf", "-he", kSource, "/out/01 Intro.mp4"}},
    {"NaacencCbrMonoPnsM4a",
     [](JobRecord& j, ToolSettings& s) {
       j.aacEncoderId = 5, j.formatId = kFormatMp4, j.bitrateMode = kModeCbr, j.aacBitrate = 48;
       j.aacPresetIndex = 4, j.aacSpeedIndex = 1, j.channelMode = kChannelsMono, j.optionChecked = 1;
       s.SetMP4Ext(1);
     },
     kNaacencNotStarted,
     "/out/01 Intro.m4a",
     "naacenc.exe -cbr48 -qf -he -mono -pns \"/music/Группа - Альбом/01 Intro.wav\" \"/out/01 Intro.m4a\"",
     "naacenc.exe",
     {"-cbr48", "-qf", "-he", "-mono", "-pns", kSource, "/out/01 Intro.m4a"}},
    {"NaacencPresetOutsideTableGivesNoName",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 5, j.formatId = kFormatMp4, j.bitrateMode = kModeVbr, j.aacPresetIndex = -1;
       j.aacSpeedIndex = 0;
     },
     kNaacencNotStarted,
     "/out/01 Intro.mp4",
     "naacenc.exe - -qh -he \"/music/Группа - Альбом/01 Intro.wav\" \"/out/01 Intro.mp4\"",
     "naacenc.exe",
     {"-", "-qh", "-he", kSource, "/out/01 Intro.mp4"}},
    {"PathWithQuoteAndBackslashesStaysOneArgument",
     [](JobRecord& j, ToolSettings&) {
       j.aacEncoderId = 6, j.formatId = kFormatAac, j.bitrateMode = kModeVbr, j.valueNumber = 100;
       j.sourcePath = "/music/12\" mix\\\\/a.wav";
       j.targetBase = j.outputPath = "/out/a \"b\\";
     },
     kFaacNotStarted,
     "/out/a \"b\\.aac",
     "faac.exe -q 100 --obj-type LC \"/music/12\\\" mix\\\\/a.wav\" -o \"/out/a \\\"b\\.aac\"",
     "faac.exe",
     {"-q", "100", "--obj-type", "LC", "/music/12\" mix\\\\/a.wav", "-o", "/out/a \"b\\.aac"}},
};

class AacCommandTest : public ::testing::TestWithParam<AacCommandCase>, public test::StepContextParts {
 protected:
  AacCommandTest() : cwd_(dir_.path()) {
    settings_.SetHidden(1);
    job_.sourcePath = kSource;
    job_.targetBase = kBase;
    job_.outputPath = kBase;  // EncodeJob copies the base in before building
  }

  TempDir dir_;
  CurrentDirGuard cwd_;
  JobRecord job_;
};

TEST_P(AacCommandTest, BuildsTheLineTheEncoderReceives) {
  const AacCommandCase& c = GetParam();
  c.setup(job_, settings_);
  const JobRecord given = job_;

  const ToolPlan plan = BuildAacCommand(job_, job_.targetBase, settings_);
  EXPECT_EQ(plan.action, PlanAction::Launch);
  EXPECT_EQ(plan.notStartedCode, c.expectedCode);
  EXPECT_EQ(plan.writePath, c.expectedOutputPath);
  const std::string& commandLine = plan.commandLine;
  EXPECT_EQ(commandLine, c.expectedCommandLine);
  // The builder changes nothing.
  EXPECT_EQ(job_.outputPath, given.outputPath);

  test::ExpectToolReceives(launcher_, dir_.path(), c.tool, commandLine, c.expectedArgs);
}

INSTANTIATE_TEST_SUITE_P(Encoders, AacCommandTest, ::testing::ValuesIn(kAacCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

class AacSelectionTest : public AacCommandTest {};

TEST_F(AacSelectionTest, ItunesOlderThanSixIsReportedAndNothingIsBuilt) {
  for (int version : {0, 5}) {
    settings_.SetItunesMajorVersion(version);
    job_.aacEncoderId = 9;
    job_.formatId = kFormatMp4;
    // iTunes converts by itself: no command line is built, and the conversion reports the version.
    const ToolPlan plan = BuildAacCommand(job_, kBase, settings_);
    EXPECT_EQ(plan.action, PlanAction::ItunesConverts);
    EXPECT_EQ(plan.commandLine, "");
    EXPECT_EQ(EncodeWithItunes(job_, ctx_), kItunesTooOld) << version;
    EXPECT_EQ(job_.outputPath, kBase);
  }
}

TEST_F(AacSelectionTest, NumberWithoutEncoderBuildsNothing) {
  for (int number : {-1, 0, 4, 17}) {
    job_.aacEncoderId = number;
    job_.formatId = kFormatAac;
    const ToolPlan plan = BuildAacCommand(job_, kBase, settings_);
    EXPECT_EQ(plan.action, PlanAction::Nothing) << number;
    EXPECT_EQ(plan.notStartedCode, kGeneralError) << number;
    EXPECT_EQ(plan.commandLine, "") << number;
    EXPECT_EQ(plan.writePath, "") << number;
    EXPECT_EQ(job_.outputPath, kBase) << number;
  }
}

}  // namespace
}  // namespace tavrix
