#include "app/Settings.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "app/SettingsTable.h"
#include "platform/CommandLine.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::CurrentDirGuard;
using test::InstallFakeTool;
using test::PathGuard;
using test::TempDir;

constexpr MaximizedSize kScreen{1928, 1088};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ValueOf(const Settings& s, const char* key) {
  return SettingValueText(s, *FindSettingKey(key));
}

TEST(Settings, FirstStartWithoutFileGivesTheDefaults) {
  TempDir dir;
  CurrentDirGuard cwd(dir.path());
  Settings s;
  s.Load();
  for (const SettingKey& k : SettingsReadOrder())
    EXPECT_EQ(SettingValueText(s, k), SettingDefaultText(k)) << k.key;
  // What the first window shows: AAC, VBR, Auto, normal priority, results beside the sources,
  // tool windows shown, tool tips on, minimise to tray on.
  EXPECT_EQ(s.Type, 0);
  EXPECT_EQ(s.BR, 0);
  EXPECT_EQ(s.Channels, 0);
  EXPECT_EQ(s.Priority, 1);
  EXPECT_EQ(s.UseSrcPath, 1);
  EXPECT_EQ(s.Hidden, 0);
  EXPECT_EQ(s.ShowHint, 1);
  EXPECT_EQ(s.MINTRAY, 1);
  EXPECT_EQ(s.AACProfile, 9);
  EXPECT_EQ(s.Path, "./");
  EXPECT_EQ(s.WMATP, "CBR");
  EXPECT_EQ(s.mp4Extension, ".mp4");
  EXPECT_FALSE(test::Exists(dir / "tavrix.ini"));  // loading writes nothing
}

TEST(Settings, EveryKeyIsReadAndWrittenExactlyOnce) {
  std::multiset<std::string> read, written;
  for (const SettingKey& k : SettingsReadOrder()) read.insert(k.key);
  for (const char* name : SettingsSaveOrder()) written.insert(name);
  EXPECT_EQ(read.size(), 80u);
  EXPECT_EQ(std::set<std::string>(read.begin(), read.end()).size(), read.size());
  EXPECT_EQ(read, written);
  for (const SettingKey& k : SettingsReadOrder()) {
    EXPECT_NE(std::string(k.meaning), "") << k.key;
    EXPECT_EQ(k.kind == SettingKind::Text, k.textMember != nullptr) << k.key;
  }
}

// A value for every key that differs from its default and survives its buffer.
std::map<std::string, std::string> DistinctValues(Settings& s) {
  std::map<std::string, std::string> expected;
  int n = 0;
  for (const SettingKey& k : SettingsReadOrder()) {
    ++n;
    if (k.kind == SettingKind::Text) {
      s.*k.textMember = ("t" + std::to_string(n)).substr(0, k.size - 1);
    } else {
      s.*k.intMember = k.kind == SettingKind::Int ? -1000 - n : 1000 + n;
    }
    expected[k.key] = SettingValueText(s, k);
  }
  s.Path = "/music/Тест out";
  expected["Path"] = s.Path;
  return expected;
}

TEST(Settings, RoundTripKeepsEveryKey) {
  TempDir dir;
  Settings out;
  auto expected = DistinctValues(out);
  ASSERT_TRUE(out.Save(dir / "tavrix.ini", WindowPosition{out.PosX, out.PosY}, MaximizedSize{5000, 5000}));
  Settings in;
  in.Load(dir / "tavrix.ini");
  for (const SettingKey& k : SettingsReadOrder())
    EXPECT_EQ(SettingValueText(in, k), expected[k.key]) << k.key;
}

TEST(Settings, SaveWritesTheKeysInTheirOrder) {
  TempDir dir;
  Settings s;
  s.Gain = -5;
  s.AzidGain = "-3";
  s.Path = "/out";
  ASSERT_TRUE(s.Save(dir / "tavrix.ini", WindowPosition{40, 30}, kScreen));
  const std::vector<std::string> expected = {
      "[Options]",     "MINTRAY=1",      "WMABR=128",    "WMA8SR=44100", "WMASTDSR=44100", "WMAPROSR=44100",
      "WMASPSR=22050", "WMALSLSR=44100", "WMATP=CBR",    "WMACH=2",      "WMAPR=0",        "WMA2P=1",
      "WMAOFV=0",      "FAACCBR=100",    "FAACSR=0",     "PosX=40",      "PosY=30",        "Path=/out",
      "Type=0",        "BR=0",           "Channels=0",   "AAC_VBR=4",    "MP3_CBR=14",     "MP3_VBR=6",
      "MPC=5",         "MPCSV=0",        "AAC_CBR=14",   "PNS=0",        "TNS=0",          "Priority=1",
      "LameQ=0",       "Hidden=0",       "AACProfile=9", "Norm=0",       "Gain=-5",        "AzidGain=-3",
      "nqAAC=0",       "qFAAC=500",      "iTunesSR=0",   "iTunesOFV=0",  "iTunesVBR=1",    "iTunesCBR=12",
      "OGG=6",         "APE=2",          "WV=1",         "FLAC=5",       "iTunesMono=9",   "MP4Ext=0",
      "NDQ=500",       "WALC=128",       "WAHE=64",      "WAHEH=128",    "WAMPG=1",        "WAOPT=0",
      "ND2P=0",        "MP4DEC=0",       "ShowHint=1",   "Rcs=0",        "TLCBR=10",       "TLVBR=5",
      "TLPSY=4",       "TLVBRL=0",       "OFR=1",        "OFRSEEK=1",    "MP2CH=0",        "MP2TP2=1",
      "MP3CH=0",       "MP3TP2=0",       "MP4CH=0",      "MP4TP2=0",     "NDB1=128",       "NDB2=128",
      "NDB3=64",       "NDB4=32",        "UseSrcPath=1", "Workers=1",    "OPUS=8",         "OPUSTP=0",
      "OPUSCH=0",      "KeepTree=0",     "IfExists=0",
  };
  EXPECT_EQ(Lines(test::ReadFile(dir / "tavrix.ini")), expected);
}

struct PositionCase {
  const char* name;
  WindowPosition window;
  const char* posX;  // what the file then holds; "7" is the position stored before
  const char* posY;
};
std::ostream& operator<<(std::ostream& os, const PositionCase& c) {
  return os << c.name;
}

const PositionCase kPositionCases[] = {
    {"inside", {100, 200}, "100", "200"},
    {"off the left and top", {-50, -8}, "0", "0"},
    {"right of a maximised window", {1928, 10}, "7", "7"},
    {"below a maximised window", {10, 1088}, "7", "7"},
    {"just inside", {1927, 1087}, "1927", "1087"},
};

class SavedPosition : public testing::TestWithParam<PositionCase> {};

TEST_P(SavedPosition, WrittenOnlyInsideTheMaximisedSize) {
  TempDir dir;
  test::WriteFile(dir / "tavrix.ini", "[Options]\nPosX=7\nPosY=7\n");
  Settings s;
  s.Load(dir / "tavrix.ini");
  ASSERT_TRUE(s.Save(dir / "tavrix.ini", GetParam().window, kScreen));
  ProfileFile file(dir / "tavrix.ini");
  EXPECT_EQ(file.GetString("Options", "PosX", "", 64), GetParam().posX);
  EXPECT_EQ(file.GetString("Options", "PosY", "", 64), GetParam().posY);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedPosition, testing::ValuesIn(kPositionCases));

TEST(Settings, WithoutAWindowThePositionIsNotWritten) {
  TempDir dir;
  Settings s;
  s.PosX = 300;
  ASSERT_TRUE(s.Save(dir / "tavrix.ini", std::nullopt, kScreen));
  ProfileFile file(dir / "tavrix.ini");
  EXPECT_EQ(file.GetString("Options", "PosX", "missing", 64), "missing");
  EXPECT_EQ(file.GetString("Options", "UseSrcPath", "missing", 64), "1");
}

struct LoadCase {
  const char* line;
  const char* key;
  const char* value;
};
std::ostream& operator<<(std::ostream& os, const LoadCase& c) {
  return os << c.line;
}

const LoadCase kLoadCases[] = {
    {"Gain=-5", "Gain", "-5"},
    {"PosX=-100", "PosX", "2"},  // a negative position places the window at 2
    {"PosY=-1", "PosY", "2"},
    {"PosX=0", "PosX", "0"},
    {"AzidGain=12345678", "AzidGain", "12345"},  // cut to the 6-byte store
    {"AzidGain=-3дБя", "AzidGain", "-3дБя"},     // five characters, whole
    {"AzidGain=усиление", "AzidGain", "усиле"},
    {"UseSrcPath=", "UseSrcPath", "1"},  // an empty number reads as the default
    {"Priority=", "Priority", "1"},
    {"Gain=  ", "Gain", "0"},
    {"AACProfile=x", "AACProfile", "0"},    // not a digit: the panel stays unconfigured
    {"AACProfile=20", "AACProfile", "20"},  // clamped later by the panel, not here
    {"AACProfile=12abc", "AACProfile", "12"},
    {"AACProfile=-3", "AACProfile", "0"},
    {"AACProfile=", "AACProfile", "0"},
    {"WMABR=Q100_44_2_24_long", "WMABR", "Q100_44_2_24_lo"},  // 15 characters of 16 bytes
    {"MINTRAY=0", "MINTRAY", "0"},
    {"qFAAC=abc", "qFAAC", "0"},  // a present key without a number reads as 0
    {"Path=\"/my music/\"", "Path", "/my music/"},
};

class LoadRules : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadRules, StoredValueIsReadBack) {
  TempDir dir;
  test::WriteFile(dir / "tavrix.ini", std::string("[Options]\n") + GetParam().line + "\n");
  Settings s;
  s.Load(dir / "tavrix.ini");
  EXPECT_EQ(ValueOf(s, GetParam().key), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadRules, testing::ValuesIn(kLoadCases));

// A folder cut short would be another folder, where results would land unasked.
TEST(Settings, PathIsReadWholeHoweverLong) {
  TempDir dir;
  const std::string longPath = "/" + std::string(300, 'a') + "/" + std::string(3000, 'b');
  test::WriteFile(dir / "tavrix.ini", "[Options]\nPath=" + longPath + "\n");
  Settings s;
  s.Load(dir / "tavrix.ini");
  EXPECT_EQ(s.Path, longPath);
}

TEST(Settings, SettingsOfAnotherFolderAreAnotherFile) {
  TempDir a, b;
  {
    CurrentDirGuard cwd(a.path());
    Settings s;
    s.Load();
    s.Type = 5;
    ASSERT_TRUE(s.Save(kSettingsFile, std::nullopt, kScreen));
  }
  CurrentDirGuard cwd(b.path());
  Settings s;
  s.Load();
  EXPECT_EQ(s.Type, 0);
  ASSERT_TRUE(s.Save(kSettingsFile, std::nullopt, kScreen));
  EXPECT_TRUE(test::Exists(b / "tavrix.ini"));
  EXPECT_NE(test::ReadFile(a / "tavrix.ini").find("Type=5"), std::string::npos);
}

TEST(Settings, SaveKeepsOtherLinesOfTheFile) {
  TempDir dir;
  test::WriteFile(dir / "tavrix.ini", "; comment\n[Other]\nx=1\n[Options]\nWMABR=160\n");
  Settings s;
  s.Load(dir / "tavrix.ini");
  ASSERT_TRUE(s.Save(dir / "tavrix.ini", std::nullopt, kScreen));
  const auto lines = Lines(test::ReadFile(dir / "tavrix.ini"));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "; comment");
  EXPECT_EQ(lines[2], "x=1");
  EXPECT_EQ(lines[4], "WMABR=160");
}

TEST(Settings, LoadPublishesWhatTheWorkerReads) {
  TempDir dir;
  test::WriteFile(dir / "tavrix.ini", "[Options]\nHidden=1\nPriority=2\nqFAAC=100\nMP4Ext=1\nAzidGain=-3\n");
  Settings s;
  s.Load(dir / "tavrix.ini");
  EXPECT_EQ(s.mp4Extension, ".m4a");
  const ToolSettings& t = s.tools();
  EXPECT_EQ(t.Hidden(), 1);
  EXPECT_EQ(t.Priority(), 2);
  EXPECT_EQ(t.qFAAC(), 100);
  EXPECT_EQ(t.mp4Extension(), ".m4a");
  EXPECT_EQ(t.AzidGain(), "-3");
}

TEST(Settings, SettersKeepTheWorkerInStep) {
  Settings s;
  s.SetMP4Ext(-1);  // nonzero counts as ".m4a"
  EXPECT_EQ(s.mp4Extension, ".m4a");
  EXPECT_EQ(s.tools().mp4Extension(), ".m4a");
  s.SetMP4Ext(0);
  EXPECT_EQ(s.tools().mp4Extension(), ".mp4");
  s.SetAzidGain("1234567");
  EXPECT_EQ(s.AzidGain, "12345");
  EXPECT_EQ(s.tools().AzidGain(), "12345");
  s.SetAzidGain("-3 дБ больше");
  EXPECT_EQ(s.AzidGain, "-3 дБ");
  EXPECT_EQ(s.tools().AzidGain(), "-3 дБ");
  s.SetPriority(0);
  s.SetHidden(1);
  s.SetqFAAC(250);
  EXPECT_EQ(s.tools().Priority(), 0);
  EXPECT_EQ(s.tools().Hidden(), 1);
  EXPECT_EQ(s.tools().qFAAC(), 250);
}

// --- Registry look-ups ---

class RegistryLookUps : public testing::Test {
 protected:
  TempDir dir;
  CurrentDirGuard cwd{dir.path()};
  FakeRegistry registry;
  FakeFileVersionReader versions;
  Settings s;
};

TEST_F(RegistryLookUps, NothingInstalledLeavesTheBareNames) {
  TempDir emptyPath;
  PathGuard path(emptyPath.path());
  s.LookUpRegistry(SystemRegistry(), SystemFileVersionReader());
  EXPECT_EQ(s.wm8eutilPath, "WM8EUTIL.exe");
  EXPECT_EQ(s.itunesMajorVersion, 0);
  EXPECT_EQ(s.wmaScriptPath, "WMCmd.vbs");
  EXPECT_EQ(s.wmaScriptCommand, "cscript.exe \"WMCmd.vbs\"");
}

TEST_F(RegistryLookUps, WhereFfmpegIsTheSystemHasTheItunesStandInOfVersion7) {
  TempDir bin;
  PathGuard path(bin.path());
  InstallFakeTool(bin.path(), "ffmpeg");
  s.LookUpRegistry(SystemRegistry(), SystemFileVersionReader());
  EXPECT_EQ(s.itunesMajorVersion, 7);
  EXPECT_EQ(s.tools().itunesMajorVersion(), 7);
  EXPECT_EQ(s.wm8eutilPath, "WM8EUTIL.exe");
}

TEST_F(RegistryLookUps, InstalledToolsAreFoundInTheirFolders) {
  registry.Set(RegistryRoot::LocalMachine, kWm8eutilKey, "InstallDir", "/opt/wm8eutil");
  registry.Set(RegistryRoot::LocalMachine, kWmEncoderKey, "InstallDir", "/opt/Windows Media/Encoder/");
  registry.Set(RegistryRoot::ClassesRoot, kItunesServerKey, "", "\"/opt/iTunes/iTunes.exe\"");
  versions.Set("/opt/iTunes/iTunes.exe", 0x00070003);  // version 7.3
  s.LookUpRegistry(registry, versions);
  EXPECT_EQ(s.wm8eutilPath, "/opt/wm8eutil/WM8EUTIL.exe");
  EXPECT_EQ(s.itunesMajorVersion, 7);
  EXPECT_EQ(s.wmaScriptPath, "/opt/Windows Media/Encoder/WMCmd.vbs");
  EXPECT_EQ(s.wmaScriptCommand, "cscript.exe \"/opt/Windows Media/Encoder/WMCmd.vbs\"");
  // The worker sees the same.
  EXPECT_EQ(s.tools().wm8eutilPath(), s.wm8eutilPath);
  EXPECT_EQ(s.tools().itunesMajorVersion(), 7);
  EXPECT_EQ(s.tools().wmaScriptCommand(), s.wmaScriptCommand);
}

TEST_F(RegistryLookUps, ScriptInTheCurrentFolderWins) {
  test::WriteFile(dir / "WMCmd.vbs", "' script\n");
  registry.Set(RegistryRoot::LocalMachine, kWmEncoderKey, "InstallDir", "/opt/wme");
  s.LookUpRegistry(registry, versions);
  EXPECT_EQ(s.wmaScriptPath, "WMCmd.vbs");
  EXPECT_EQ(s.wmaScriptCommand, "cscript.exe \"WMCmd.vbs\"");
}

TEST_F(RegistryLookUps, KeysWithoutTheirValuesCountAsMissing) {
  registry.AddKey(RegistryRoot::LocalMachine, kWm8eutilKey);
  registry.AddKey(RegistryRoot::ClassesRoot, kItunesServerKey);
  s.LookUpRegistry(registry, versions);
  EXPECT_EQ(s.wm8eutilPath, "WM8EUTIL.exe");
  EXPECT_EQ(s.itunesMajorVersion, 0);
}

TEST_F(RegistryLookUps, ServerWithoutVersionGivesZero) {
  registry.Set(RegistryRoot::ClassesRoot, kItunesServerKey, "", "/opt/iTunes/iTunes.exe");
  s.LookUpRegistry(registry, versions);
  EXPECT_EQ(s.itunesMajorVersion, 0);
}

// A folder ending in a quote or backslash must not change where the script path ends.
TEST_F(RegistryLookUps, ScriptCommandQuotesThePathSafely) {
  registry.Set(RegistryRoot::LocalMachine, kWmEncoderKey, "InstallDir", "/opt/a\"b");
  s.LookUpRegistry(registry, versions);
  EXPECT_EQ(s.wmaScriptPath, "/opt/a\"b/WMCmd.vbs");
  const auto words = SplitCommandLine(s.wmaScriptCommand);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], "cscript.exe");
  EXPECT_EQ(words[1], s.wmaScriptPath);
}

}  // namespace
}  // namespace tavrix
