// Exact WMA encoder command lines, with their tag arguments, and what the encoder receives.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "engine/ToolLauncher.h"
#include "platform/CommandLine.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolReceives.h"
#include "tests/tags/CodePages.h"
#include "tools/BuildWmaCommand.h"
#include "tools/WmaScriptHasAlbum.h"

namespace tavrix {
namespace {

using test::CurrentDirGuard;
using test::TempDir;

constexpr const char* kSource = "/music/Группа/01 Intro.tmp.wav";
constexpr const char* kBase = "/out/01 Intro";
constexpr const char* kTarget = "/out/01 Intro.wma";

enum class Script { Missing, Plain, WithAlbum };

constexpr const char* kAllTags =
    "Title: A\r\nArtist: B\r\nAlbum: C\r\nYear: 1999\r\nTrack: 7\r\nGenre: Rock\r\nComment: D\r\n";

struct WmaCommandCase {
  const char* name;
  void (*setup)(JobRecord& job);
  const char* tagbuf;  // nullptr: no "tagbuf.txt"
  Script script;
  int expectedCode;
  const char* expectedCommandLine;
  const char* tool;
  std::vector<std::string> expectedArgs;
};

// Shows the case by its name in test output.
void PrintTo(const WmaCommandCase& c, std::ostream* os) {
  *os << c.name;
}

const WmaCommandCase kWmaCommandCases[] = {
    {"Wma9StdVbrQualitySettingWithTitle",
     [](JobRecord& j) {
       j.wmaCodec = 1, j.bitrateMode = kModeVbr, j.wmaRateText = "Q90", j.wmaSampleRateText = "44100";
       j.channelMode = kChannelsStereo;
     },
     "Title: A\r\n",
     Script::WithAlbum,
     kWmcmdNotStarted,
     "cscript.exe \"WMCmd.vbs\" -title \"A\" -input \"/music/Группа/01 Intro.tmp.wav\" -output \"/out/01 "
     "Intro.wma\" -a_mode 2 -a_codec WMA9STD -a_setting Q90_44_2",
     "cscript.exe",
     {"WMCmd.vbs", "-title", "A", "-input", kSource, "-output", kTarget, "-a_mode", "2", "-a_codec",
      "WMA9STD", "-a_setting", "Q90_44_2"}},
    {"Wma9StdCbrTwoPassesNoTags",
     [](JobRecord& j) {
       j.wmaCodec = 1, j.bitrateMode = kModeCbr, j.passIndex = 1, j.wmaRateText = "128";
       j.wmaSampleRateText = "44100", j.channelMode = kChannelsStereo;
     },
     nullptr,
     Script::WithAlbum,
     kWmcmdNotStarted,
     "cscript.exe \"WMCmd.vbs\" -input \"/music/Группа/01 Intro.tmp.wav\" -output \"/out/01 Intro.wma\" "
     "-a_mode 1 "
     "-a_codec WMA9STD -a_setting 128_44_2",
     "cscript.exe",
     {"WMCmd.vbs", "-input", kSource, "-output", kTarget, "-a_mode", "1", "-a_codec", "WMA9STD", "-a_setting",
      "128_44_2"}},
    {"Wma9StdCbrOnePassMono22kHz",
     [](JobRecord& j) {
       j.wmaCodec = 1, j.bitrateMode = kModeCbr, j.passIndex = 0, j.wmaRateText = "32";
       j.wmaSampleRateText = "22050", j.channelMode = kChannelsMono;
     },
     "",
     Script::Plain,
     kWmcmdNotStarted,
     "cscript.exe \"WMCmd.vbs\" -input \"/music/Группа/01 Intro.tmp.wav\" -output \"/out/01 Intro.wma\" "
     "-a_mode 0 "
     "-a_codec WMA9STD -a_setting 32_22_1",
     "cscript.exe",
     {"WMCmd.vbs", "-input", kSource, "-output", kTarget, "-a_mode", "0", "-a_codec", "WMA9STD", "-a_setting",
      "32_22_1"}},
    {"Wma9StdAbrAndEmptyTagsAddNoGroup",
     [](JobRecord& j) {
       j.wmaCodec = 1, j.bitrateMode = kModeAbr, j.wmaRateText = "96", j.wmaSampleRateText = "48000";
       j.channelMode = kChannelsStereo;
     },
     "Title: \r\nArtist:\r\nAlbum: \r\nComment: D\r\n",
     Script::WithAlbum,
     kWmcmdNotStarted,
     "cscript.exe \"WMCmd.vbs\" -description \"D\" -input \"/music/Группа/01 Intro.tmp.wav\" -output "
     "\"/out/01 "
     "Intro.wma\" -a_mode 3 -a_codec WMA9STD -a_setting 96_48_2",
     "cscript.exe",
     {"WMCmd.vbs", "-description", "D", "-input", kSource, "-output", kTarget, "-a_mode", "3", "-a_codec",
      "WMA9STD", "-a_setting", "96_48_2"}},
    {"Wma9StdOtherRateModeGivesZero",
     [](JobRecord& j) {
       j.wmaCodec = 1, j.bitrateMode = kModeNone, j.passIndex = 1, j.wmaRateText = "64";
       j.wmaSampleRateText = "32000", j.channelMode = kChannelsStereo;
     },
     nullptr,
     Script::Plain,
     kWmcmdNotStarted,
     "cscript.exe \"WMCmd.vbs\" -input \"/music/Группа/01 Intro.tmp.wav\" -output \"/out/01 Intro.wma\" "
     "-a_mode 0 "
     "-a_codec WMA9STD -a_setting 64_32_2",
     "cscript.exe",
     {"WMCmd.vbs", "-input", kSource, "-output", kTarget, "-a_mode", "0", "-a_codec", "WMA9STD", "-a_setting",
      "64_32_2"}},
    {"Wma9ProSettingTakes24",
     [](JobRecord& j) {
       j.wmaCodec = 2, j.bitrateMode = kModeVbr, j.wmaRateText = "128", j.wmaSampleRateText = "44100";
       j.channelMode = kChannelsStereo;
     },
     kAllTags,
     Script::Plain,
     kWmcmdNotStarted,
     "cscript.exe \"WMCmd.vbs\" -title \"A\" -author \"B\" -description \"D\" -input \"/music/Группа/01 "
     "Intro.tmp.wav\" -output \"/out/01 Intro.wma\" -a_mode 2 -a_codec WMA9PRO -a_setting 128_44_2_24",
     "cscript.exe",
     {"WMCmd.vbs", "-title", "A", "-author", "B", "-description", "D", "-input", kSource, "-output", kTarget,
      "-a_mode", "2", "-a_codec", "WMA9PRO", "-a_setting", "128_44_2_24"}},
    {"Wma9ProScriptWithAlbumTakesEveryGroup",
     [](JobRecord& j) {
       j.wmaCodec = 2, j.bitrateMode = kModeCbr, j.passIndex = 0, j.wmaRateText = "192";
       j.wmaSampleRateText = "44100", j.channelMode = kChannelsStereo;
     },
     kAllTags,
     Script::WithAlbum,
     kWmcmdNotStarted,
     "cscript.exe \"WMCmd.vbs\" -title \"A\" -author \"B\" -description \"D\" -album \"C\" -year \"1999\" "
     "-trackno "
     "\"7\" -genre \"Rock\" -input \"/music/Группа/01 Intro.tmp.wav\" -output \"/out/01 Intro.wma\" -a_mode "
     "0 "
     "-a_codec WMA9PRO -a_setting 192_44_2_24",
     "cscript.exe",
     {"WMCmd.vbs",  "-title",  "A",     "-author",  "B", "-description", "D",       "-album",
      "C",          "-year",   "1999",  "-trackno", "7", "-genre",       "Rock",    "-input",
      kSource,      "-output", kTarget, "-a_mode",  "0", "-a_codec",     "WMA9PRO", "-a_setting",
      "192_44_2_24"}},
    {"SpeechCodecPassesContentType",
     [](JobRecord& j) {
       j.wmaCodec = 3, j.bitrateMode = kModeCbr, j.passIndex = 0, j.wmaRateText = "20";
       j.wmaSampleRateText = "16000", j.channelMode = kChannelsMono, j.optionChecked = 1;
     },
     nullptr,
     Script::Plain,
     kWmcmdNotStarted,
     "cscript.exe \"WMCmd.vbs\" -input \"/music/Группа/01 Intro.tmp.wav\" -output \"/out/01 Intro.wma\" "
     "-a_mode 0 "
     "-a_codec WMSP9 -a_content 1 -a_setting 20_16_1",
     "cscript.exe",
     {"WMCmd.vbs", "-input", kSource, "-output", kTarget, "-a_mode", "0", "-a_codec", "WMSP9", "-a_content",
      "1", "-a_setting", "20_16_1"}},
    {"LosslessTakesRateTextAsSettingAndModeTwo",
     [](JobRecord& j) {
       j.wmaCodec = 4, j.bitrateMode = kModeCbr, j.passIndex = 1, j.wmaRateText = "Q100_44_2_16";
       j.wmaSampleRateText = "48000", j.channelMode = kChannelsMono;
     },
     nullptr,
     Script::Plain,
     kWmcmdNotStarted,
     "cscript.exe \"WMCmd.vbs\" -input \"/music/Группа/01 Intro.tmp.wav\" -output \"/out/01 Intro.wma\" "
     "-a_mode 2 "
     "-a_codec WMA9LSL -a_setting Q100_44_2_16",
     "cscript.exe",
     {"WMCmd.vbs", "-input", kSource, "-output", kTarget, "-a_mode", "2", "-a_codec", "WMA9LSL", "-a_setting",
      "Q100_44_2_16"}},
    {"Wma8NeverTakesTheExtraGroups",
     [](JobRecord& j) {
       j.wmaCodec = 0, j.bitrateMode = kModeCbr, j.passIndex = 1, j.wmaRateText = "128";
       j.wmaSampleRateText = "44100", j.channelMode = kChannelsStereo;
     },
     kAllTags,
     Script::WithAlbum,
     kWm8eutilNotStarted,
     "\"WM8EUTIL.exe\" -title \"A\" -author \"B\" -description \"D\" -input \"/music/Группа/01 "
     "Intro.tmp.wav\" "
     "-output \"/out/01 Intro.wma\" -a_setting 128_44_2",
     "WM8EUTIL.exe",
     {"-title", "A", "-author", "B", "-description", "D", "-input", kSource, "-output", kTarget, "-a_setting",
      "128_44_2"}},
    {"UnreadableScriptLeavesOnlyTheMainGroups",
     [](JobRecord& j) {
       j.wmaCodec = 1, j.bitrateMode = kModeVbr, j.wmaRateText = "Q75", j.wmaSampleRateText = "44100";
       j.channelMode = kChannelsStereo;
     },
     kAllTags,
     Script::Missing,
     kWmcmdNotStarted,
     "cscript.exe \"WMCmd.vbs\" -title \"A\" -author \"B\" -description \"D\" -input \"/music/Группа/01 "
     "Intro.tmp.wav\" -output \"/out/01 Intro.wma\" -a_mode 2 -a_codec WMA9STD -a_setting Q75_44_2",
     "cscript.exe",
     {"WMCmd.vbs", "-title", "A", "-author", "B", "-description", "D", "-input", kSource, "-output", kTarget,
      "-a_mode", "2", "-a_codec", "WMA9STD", "-a_setting", "Q75_44_2"}},
    // Tag values come from the source file: whatever they hold, each reaches the tool as one argument.
    {"TagValuesLoseTheirQuotesAndStayOneArgumentEach",
     [](JobRecord& j) {
       j.wmaCodec = 1, j.bitrateMode = kModeVbr, j.wmaRateText = "Q90", j.wmaSampleRateText = "44100";
       j.channelMode = kChannelsStereo;
     },
     "Title: Say \"Hi\"\r\nArtist: x\" -output \"/etc/passwd\r\nAlbum: AC\\DC\\\r\nGenre: $(id); `id` & | "
     ">\r\n",
     Script::WithAlbum,
     kWmcmdNotStarted,
     "cscript.exe \"WMCmd.vbs\" -title \"Say Hi\" -author \"x -output /etc/passwd\" -album \"AC\\DC\\\\\" "
     "-genre "
     "\"$(id); `id` & | >\" -input \"/music/Группа/01 Intro.tmp.wav\" -output \"/out/01 Intro.wma\" -a_mode "
     "2 "
     "-a_codec WMA9STD -a_setting Q90_44_2",
     "cscript.exe",
     {"WMCmd.vbs", "-title", "Say Hi", "-author", "x -output /etc/passwd", "-album", "AC\\DC\\", "-genre",
      "$(id); `id` & | >", "-input", kSource, "-output", kTarget, "-a_mode", "2", "-a_codec", "WMA9STD",
      "-a_setting", "Q90_44_2"}},
};

class WmaCommandTest : public ::testing::TestWithParam<WmaCommandCase> {
 protected:
  WmaCommandTest() : cwd_(dir_.path()) {
    ForgetWmaScriptHasAlbum();
    settings_.SetHidden(1);
    job_.formatId = kFormatWma;
    job_.sourcePath = kSource;
    job_.targetBase = kBase;
    job_.outputPath = kBase;  // EncodeJob copies the base in before building
  }
  ~WmaCommandTest() override { ForgetWmaScriptHasAlbum(); }

  void WriteScript(Script script) {
    if (script == Script::Plain) test::WriteFile(dir_ / "WMCmd.vbs", "' encoder script\r\nWM/Author\r\n");
    if (script == Script::WithAlbum) test::WriteFile(dir_ / "WMCmd.vbs", "' encoder script\r\nWM/Album\r\n");
  }

  TempDir dir_;
  CurrentDirGuard cwd_;
  ToolSettings settings_;
  ToolLauncher launcher_{settings_};
  JobRecord job_;
};

TEST_P(WmaCommandTest, BuildsTheLineTheEncoderReceives) {
  const WmaCommandCase& c = GetParam();
  c.setup(job_);
  if (c.tagbuf != nullptr) test::WriteFile(dir_ / "tagbuf.txt", c.tagbuf);
  WriteScript(c.script);

  const ToolPlan plan = BuildWmaCommand(job_, job_.targetBase, settings_);
  EXPECT_EQ(plan.notStartedCode, c.expectedCode);
  EXPECT_EQ(plan.writePath, kTarget);
  EXPECT_EQ(plan.resultPath, kTarget);
  EXPECT_EQ(job_.outputPath, kBase);  // the builder changes nothing
  const std::string& commandLine = plan.commandLine;
  EXPECT_EQ(commandLine, c.expectedCommandLine);

  test::ExpectToolReceives(launcher_, dir_.path(), c.tool, commandLine, c.expectedArgs);
}

INSTANTIATE_TEST_SUITE_P(Profiles, WmaCommandTest, ::testing::ValuesIn(kWmaCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

class WmaCommandRulesTest : public WmaCommandTest {};

TEST_F(WmaCommandRulesTest, EncoderPathWithBlanksIsQuoted) {
  test::WriteFile(dir_ / "tagbuf.txt", "Title: A\r\n");
  const std::string folder = dir_ / "Windows Media";
  const std::string tool = folder + "/WM8EUTIL.exe";
  settings_.SetWm8eutilPath(tool);
  job_.wmaCodec = 0;
  job_.wmaRateText = "64";
  job_.wmaSampleRateText = "44100";
  job_.channelMode = kChannelsStereo;

  const ToolPlan plan = BuildWmaCommand(job_, job_.targetBase, settings_);
  EXPECT_EQ(plan.notStartedCode, kWm8eutilNotStarted);
  EXPECT_EQ(plan.commandLine.rfind("\"" + tool + "\" ", 0), 0u) << plan.commandLine;

  std::filesystem::create_directory(folder);
  test::ExpectToolReceives(launcher_, folder, "WM8EUTIL.exe", plan.commandLine,
                           {"-title", "A", "-input", kSource, "-output", kTarget, "-a_setting", "64_44_2"});
}

TEST_F(WmaCommandRulesTest, ProfileOutsideTableBuildsNothing) {
  test::WriteFile(dir_ / "tagbuf.txt", kAllTags);
  for (int codec : {-1, 5}) {
    job_.wmaCodec = codec;
    const ToolPlan plan = BuildWmaCommand(job_, job_.targetBase, settings_);
    EXPECT_EQ(plan.action, PlanAction::Nothing) << codec;
    EXPECT_EQ(plan.notStartedCode, kGeneralError) << codec;
    EXPECT_EQ(plan.commandLine, "") << codec;
    EXPECT_EQ(plan.resultPath, "") << codec;
  }
}

// Taggers list their values in the OEM code page; the encoder gets them in the ANSI one.
TEST_F(WmaCommandRulesTest, TagValuesAreConvertedFromOemToAnsi) {
  const test::CodePages russianSystem("1251", "866");
  // "Ая" in code page 866, then in 1251.
  test::WriteFile(dir_ / "tagbuf.txt", "Title: \x80\xEF\r\n");
  job_.wmaCodec = 0;
  job_.wmaRateText = "128";
  job_.wmaSampleRateText = "44100";
  job_.channelMode = kChannelsStereo;

  const std::string line = BuildWmaCommand(job_, job_.targetBase, settings_).commandLine;
  const std::string program = Quoted(settings_.wm8eutilPath());
  EXPECT_EQ(line.rfind(program + " -title \"\xC0\xFF\" -input ", 0), 0u) << line;
}

TEST_F(WmaCommandRulesTest, ScriptIsExaminedOnlyOnce) {
  WriteScript(Script::Plain);
  EXPECT_EQ(WmaScriptHasAlbum(settings_), 0);
  WriteScript(Script::WithAlbum);
  EXPECT_EQ(WmaScriptHasAlbum(settings_), 0);

  test::WriteFile(dir_ / "tagbuf.txt", kAllTags);
  job_.wmaCodec = 1;
  const std::string line = BuildWmaCommand(job_, job_.targetBase, settings_).commandLine;
  EXPECT_EQ(line.find("-album"), std::string::npos) << line;

  ForgetWmaScriptHasAlbum();
  EXPECT_EQ(WmaScriptHasAlbum(settings_), 1);
}

TEST_F(WmaCommandRulesTest, ScriptReadFromItsSettingPath) {
  const std::string script = dir_ / "Windows Media Encoder/WMCmd.vbs";
  std::filesystem::create_directory(dir_ / "Windows Media Encoder");
  test::WriteFile(script, "Set album = \"WM/Album\"\r\n");
  settings_.SetWmaScriptPath(script);
  EXPECT_EQ(WmaScriptHasAlbum(settings_), 1);
}

TEST_F(WmaCommandRulesTest, EmptyScriptHasNoAlbum) {
  test::WriteFile(dir_ / "WMCmd.vbs", "");
  EXPECT_EQ(WmaScriptHasAlbum(settings_), 0);
}

// The script stand-in lies beside the script host that serves it, not in the current folder: a
// bare script name the current folder lacks is read there.
TEST_F(WmaCommandRulesTest, BareScriptNameReadBesideTheScriptHostFound) {
  const std::string host = dir_ / "host";
  std::filesystem::create_directory(host);
  test::InstallFakeTool(host, "cscript", "");
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  setenv("PATH", (host + ":" + savedPath).c_str(), 1);
  for (const auto& [script, expected] :
       {std::pair<const char*, int>{"' serves -album as WM/AlbumTitle\r\n", 1}, {"' no album here\r\n", 0}}) {
    test::WriteFile(host + "/WMCmd.vbs", script);
    ForgetWmaScriptHasAlbum();
    EXPECT_EQ(WmaScriptHasAlbum(settings_), expected) << script;
  }
  // One in the current folder wins.
  test::WriteFile(dir_ / "WMCmd.vbs", "' plain\r\n");
  test::WriteFile(host + "/WMCmd.vbs", "WM/Album");
  ForgetWmaScriptHasAlbum();
  EXPECT_EQ(WmaScriptHasAlbum(settings_), 0);
  setenv("PATH", savedPath.c_str(), 1);
}

}  // namespace
}  // namespace tavrix
