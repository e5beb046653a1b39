// The iTunes stand-in of this system: what it reads back from the store the program edits, the
// encoder command it makes of that, where it counts as installed, and its conversion over the
// fake tool in ffmpeg's place (real runs: tests/e2e/itunes_stand_in_e2e_test.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "aac/EncodeWithItunes.h"
#include "aac/ItunesAutomation.h"
#include "aac/ItunesXmlStore.h"
#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "platform/Automation.h"
#include "platform/CommandLine.h"
#include "platform/FileVersion.h"
#include "platform/ItunesDispatch.h"
#include "platform/ItunesStandIn.h"
#include "platform/ItunesStore.h"
#include "platform/ItunesStoreReader.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "tests/aac/EnvSetting.h"
#include "tests/support/TestWav.h"
#include "tests/tools/ToolStepFixture.h"

namespace tavrix {
namespace {

using test::EnvSetting;

// ---------------------------------------------------------------------------------------------
// What the program writes into the store, read back as the stand-in reads it.

struct StoreCase {
  const char* name;
  int bitrateMode;
  int channelMode;
  int chosenKbps;  // the panel's number
  int sampleRate;
  int voice;
  ItunesCustomSetting expected;
};

const StoreCase kStoreCases[] = {
    {"CbrStereo192At44100", kModeCbr, kChannelsStereo, 192, 44100, 0, {192000, 2, 44100, 0, false}},
    // A CBR mono rate is stored doubled: the store's rate is for two channels.
    {"CbrMono64", kModeCbr, kChannelsMono, 64, 0, 0, {128000, 1, 0, 0, false}},
    {"CbrAuto320At48000", kModeCbr, kChannelsAuto, 320, 48000, 0, {320000, 0, 48000, 0, false}},
    {"VbrAuto128", kModeVbr, kChannelsAuto, 128, 0, 0, {128000, 0, 0, 0, true}},
    {"VbrStereo16", kModeVbr, kChannelsStereo, 16, 0, 0, {16000, 2, 0, 0, true}},
    // The mono list's 8 has no rate fragment: the 128 one is written.
    {"VbrMono8", kModeVbr, kChannelsMono, 8, 0, 0, {128000, 1, 0, 0, true}},
    {"VoiceOn", kModeCbr, kChannelsStereo, 96, 0, 1, {96000, 2, 0, 16, false}},
};

void PrintTo(const StoreCase& c, std::ostream* os) {
  *os << c.name;
}

class StoreRoundTrip : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreRoundTrip, TheStandInReadsWhatTheProgramWrote) {
  const StoreCase& c = GetParam();
  JobRecord job;
  job.bitrateMode = c.bitrateMode;
  job.channelMode = c.channelMode;
  job.itunesBitrate = job.itunesMonoBitrate = job.itunesVbrBitrate = c.chosenKbps;
  job.itunesSampleRate = c.sampleRate;
  job.optionChecked = c.voice;
  // From a new store, then over the store the previous case left.
  std::string text = EmptyItunesStore();
  for (int pass = 0; pass < 2; ++pass) {
    const ItunesXmlEdit edit = EditItunesXmlText(text, job);
    ASSERT_EQ(edit.result, kOk);
    if (edit.changed) text = edit.text;
    const std::optional<ItunesCustomSetting> read = ReadItunesCustomSetting(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bitRate, c.expected.bitRate);
    EXPECT_EQ(read->channels, c.expected.channels);
    EXPECT_EQ(read->sampleRate, c.expected.sampleRate);
    EXPECT_EQ(read->voice, c.expected.voice);
    EXPECT_EQ(read->vbr, c.expected.vbr);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, StoreRoundTrip, ::testing::ValuesIn(kStoreCases),
                         [](const ::testing::TestParamInfo<StoreCase>& info) { return info.param.name; });

TEST(ItunesStoreReader, ASettingIsReadOnlyWhereTheEncoderRecordSelectsCustom) {
  EXPECT_FALSE(ReadItunesCustomSetting(EmptyItunesStore()));
  EXPECT_FALSE(
      ReadItunesCustomSetting("<key>User Preferences</key><dict><key>iTunes.exe:AAC Encoder</key>"
                              "<data>AAAA!AAA</data>"));
  JobRecord job;
  job.bitrateMode = kModeCbr;
  job.itunesBitrate = 128;
  std::string text = EditItunesXmlText(EmptyItunesStore(), job).text;
  ASSERT_TRUE(ReadItunesCustomSetting(text));
  // Another preset named in the encoder record ("ZDdXN0b20A" is the name "Custom").
  text.replace(text.find("ZDdXN0b20A"), 10, "ZEhpZ2ggUQ");
  EXPECT_FALSE(ReadItunesCustomSetting(text));
}

TEST(ItunesStoreFile, BelowTheProfileOrInAFolderOfTheUsersOwn) {
  EnvSetting profile("USERPROFILE", "/profile");
  EnvSetting xdg("XDG_CONFIG_HOME", "/config");
  EnvSetting home("HOME", "/home/u");
  EXPECT_EQ(ItunesStoreFile(kItunesXmlStorePath),
            "/profile/Application Data/Apple Computer/iTunes/iTunesPrefs.xml");
  EXPECT_EQ(ItunesStoreFile(kItunesProfileStorePath),
            "/profile/Application Data/Apple Computer/iTunes/itunes.pref");
  unsetenv("USERPROFILE");
  EXPECT_EQ(ItunesStoreFile(kItunesXmlStorePath), "/config/tavrix/itunes/iTunesPrefs.xml");
  // A relative XDG_CONFIG_HOME is to be ignored, as the XDG rules say.
  setenv("XDG_CONFIG_HOME", "config", 1);
  EXPECT_EQ(ItunesStoreFile(kItunesXmlStorePath), "/home/u/.config/tavrix/itunes/iTunesPrefs.xml");
  unsetenv("HOME");
  EXPECT_FALSE(ItunesStoreFile(kItunesXmlStorePath));
}

// ---------------------------------------------------------------------------------------------
// The encoder command.

struct CommandCase {
  const char* name;
  ItunesCustomSetting setting;
  int sourceChannels;
  const char* options;  // between the input and the output
};

const CommandCase kCommandCases[] = {
    {"CbrStereo", {192000, 2, 0, 0, false}, 2, "-b:a 192000 -cutoff 20000 -ac 2"},
    {"CbrStereoLow", {64000, 2, 44100, 0, false}, 2, "-b:a 64000 -ac 2 -ar 44100"},
    // Mono gets half the stored rate, asked for or found in the source.
    {"CbrMono", {128000, 1, 0, 0, false}, 2, "-b:a 64000 -ac 1"},
    {"CbrAutoMonoSource", {128000, 0, 48000, 0, false}, 1, "-b:a 64000 -ar 48000"},
    {"CbrAutoStereoSource", {320000, 0, 0, 0, false}, 2, "-b:a 320000 -cutoff 20000"},
    {"VbrDefault", {128000, 0, 0, 0, true}, 0, "-q:a 1.02"},
    {"VbrLowest", {16000, 2, 0, 0, true}, 2, "-q:a 0.13 -ac 2"},
    {"VbrHighest", {320000, 2, 0, 16, true}, 2, "-q:a 1.60 -ac 2"},
    {"VbrMono", {128000, 1, 0, 0, true}, 2, "-q:a 0.67 -ac 1"},
};

void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.name;
}

class StandInCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(StandInCommand, CarriesTheSettingToFfmpeg) {
  const CommandCase& c = GetParam();
  EXPECT_EQ(BuildItunesStandInCommand(c.setting, c.sourceChannels, "/in/a \"b\".wav", "/out/a.m4a"),
            "ffmpeg -nostdin -v error -n -i " + Quoted("file:/in/a \"b\".wav") +
                " -map 0:a:0 -map_metadata -1 -c:a aac -profile:a aac_low " + c.options + " -f ipod " +
                Quoted("file:/out/a.m4a"));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, StandInCommand, ::testing::ValuesIn(kCommandCases),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Installed where ffmpeg is; the conversion over the fake tool.

class StandInTest : public test::ToolStepTest {
 protected:
  StandInTest() {
    Folder("config");
    Folder("tmp");
    Folder("out");
    job_.sourcePath = dir_ / "Song.wav";
    test::WriteFile(job_.sourcePath, test::ToneWav({.channels = 1, .seconds = 0.1}));
    job_.sourceExt = "wav";
    job_.targetBase = dir_ / "out/Song";
    job_.outputPath = job_.targetBase;
    job_.formatId = kFormatMp4;
    job_.aacEncoderId = 9;
    job_.bitrateMode = kModeCbr;
    job_.channelMode = kChannelsAuto;
    job_.itunesBitrate = 96;
    settings_.SetItunesMajorVersion(7);
  }

  std::string Store() const { return dir_ / "config/tavrix/itunes/iTunesPrefs.xml"; }
  std::optional<std::string> Server() const {
    return registry_.ReadString(RegistryRoot::ClassesRoot, kItunesServerKey, "", 260);
  }

  EnvSetting profile_{"USERPROFILE", nullptr};
  EnvSetting config_{"XDG_CONFIG_HOME", (dir_ / "config").c_str()};
  EnvSetting tmp_{"TMPDIR", (dir_ / "tmp").c_str()};
  SystemRegistry registry_;
  SystemFileVersionReader versions_;
  JobRecord job_;
};

TEST_F(StandInTest, WithoutFfmpegNoItunesIsRegisteredAndNoStoreIsMade) {
  EXPECT_FALSE(Server());
  EXPECT_FALSE(registry_.KeyExists(RegistryRoot::ClassesRoot, kItunesServerKey));
  EXPECT_EQ(versions_.FileVersionMS(dir_ / "ffmpeg"), 0u);
  EXPECT_THROW(automation_.Create(kItunesAppClassId), AutomationError);
  EXPECT_FALSE(test::Exists(dir_ / "config/tavrix"));
}

TEST_F(StandInTest, WithFfmpegItunes7IsRegisteredWithAStoreOfItsOwn) {
  const std::string ffmpeg = Install("ffmpeg");
  EXPECT_EQ(Server(), ffmpeg);
  EXPECT_TRUE(registry_.KeyExists(RegistryRoot::ClassesRoot, kItunesServerKey));
  EXPECT_FALSE(registry_.ReadString(RegistryRoot::ClassesRoot, kItunesServerKey, "", 8));  // never cut
  EXPECT_FALSE(registry_.ReadString(RegistryRoot::LocalMachine, kItunesServerKey, "", 260));
  EXPECT_EQ(versions_.FileVersionMS(ffmpeg) >> 16, 7u);
  EXPECT_EQ(versions_.FileVersionMS(dir_ / "other"), 0u);
  EXPECT_EQ(test::ReadFile(Store()), EmptyItunesStore());
  EXPECT_EQ(
      std::filesystem::status(dir_ / "config/tavrix/itunes").permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_all);

  // A store that stands there is kept as it is.
  test::WriteFile(Store(), "kept");
  EXPECT_EQ(Server(), ffmpeg);
  EXPECT_EQ(test::ReadFile(Store()), "kept");
}

TEST_F(StandInTest, TheApplicationAnswersOnlyTheCallsOfTheConversion) {
  namespace id = itunes_dispatch;
  Install("ffmpeg");
  const std::shared_ptr<AutomationObject> app = automation_.Create(kItunesAppClassId);
  ASSERT_TRUE(app);
  EXPECT_THROW(automation_.Create("00000000-0000-0000-0000-000000000000"), AutomationError);
  const auto encoders = std::get<std::shared_ptr<AutomationObject>>(app->GetProperty(id::kAppEncoders));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(
      encoders->GetProperty(id::kEncodersByName, {Variant(std::string("MP3 Encoder"))})));
  const Variant encoder =
      encoders->GetProperty(id::kEncodersByName, {Variant(std::string(kItunesEncoderName))});
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<AutomationObject>>(encoder));
  app->PutProperty(id::kAppCurrentEncoder, encoder);
  EXPECT_THROW(app->PutProperty(id::kAppCurrentEncoder, Variant(std::int32_t{1})), AutomationError);
  try {
    app->GetProperty(0x12345);
    ADD_FAILURE() << "an unknown member was answered";
  } catch (const AutomationError& error) {
    EXPECT_TRUE(error.Status().has_value());
  }
  // A file that is not there converts to nothing, and starts nothing.
  EXPECT_THROW(app->Call(id::kAppConvertFile, {Variant(dir_ / "missing.wav")}), AutomationError);
  EXPECT_TRUE(Runs().empty());
  app->Call(id::kAppQuit, {});
}

TEST_F(StandInTest, TheEncoderGetsTheStoredSettingAndItsFailureIsItunesText) {
  Install("ffmpeg", "exit 3\n");
  ASSERT_TRUE(Server());  // makes the store
  job_.channelMode = kChannelsMono;
  job_.itunesMonoBitrate = 48;
  job_.itunesSampleRate = 48000;
  EXPECT_EQ(EncodeWithItunes(job_, ctx_), kItunesFailure);
  EXPECT_EQ(state_.itunesErrorText, "Кодер AAC (ffmpeg) завершился с кодом 3");

  const std::vector<test::FakeRun> runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  const std::vector<std::string> args = runs[0].args;
  ASSERT_GE(args.size(), 2u);
  const std::string output = args.back().substr(5);  // behind "file:"
  EXPECT_EQ(FolderPart(output).rfind(dir_ / "tmp/tavrix-itunes-", 0), 0u) << output;
  EXPECT_EQ(FileNamePart(output), "Song.m4a");
  const ItunesCustomSetting stored = *ReadItunesCustomSetting(test::ReadFile(Store()));
  EXPECT_EQ(stored.bitRate, 96000u);
  std::vector<std::string> expected =
      SplitCommandLine(BuildItunesStandInCommand(stored, 1, job_.sourcePath, output));
  expected.erase(expected.begin());
  EXPECT_EQ(args, expected);
  // Nothing is left of the conversion; the hidden tool was the launcher's.
  EXPECT_TRUE(test::ListFolder(dir_ / "tmp").empty());
  EXPECT_TRUE(test::ListFolder(dir_ / "out").empty());
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0].window, ToolWindow::AlwaysHidden);
}

TEST_F(StandInTest, AKilledRunsFolderGoesAtTheNextConversionAndNothingElse) {
  Install("ffmpeg", "exit 3\n");
  ASSERT_TRUE(Server());
  // A process id no process has: above the kernel's limit.
  const std::string gone = dir_ / "tmp/tavrix-itunes-99999999-abcdef";
  for (const std::string& folder :
       {gone, dir_ / "tmp/tavrix-itunes-1-abcdef", dir_ / "tmp/tavrix-itunes-x-abcdef",
        dir_ / "tmp/other-99999999-abcdef"}) {
    std::filesystem::create_directories(folder);
    test::WriteFile(folder + "/Song.m4a", "partial");
  }
  test::WriteFile(dir_ / "tmp/tavrix-itunes-99999998-file", "not a folder");
  EXPECT_EQ(EncodeWithItunes(job_, ctx_), kItunesFailure);
  EXPECT_EQ(test::ListFolder(dir_ / "tmp"),
            (std::vector<std::string>{"other-99999999-abcdef", "tavrix-itunes-1-abcdef",
                                      "tavrix-itunes-99999998-file", "tavrix-itunes-x-abcdef"}));
}

TEST_F(StandInTest, AnEncoderThatWritesNothingIsAFailure) {
  Install("ffmpeg");
  ASSERT_TRUE(Server());
  EXPECT_EQ(EncodeWithItunes(job_, ctx_), kItunesFailure);
  EXPECT_EQ(state_.itunesErrorText, "Кодер AAC (ffmpeg) не записал файл");
  EXPECT_TRUE(test::ListFolder(dir_ / "tmp").empty());
}

TEST_F(StandInTest, APriorityChangeReachesTheEncoderWhileItConverts) {
  Install("ffmpeg", "pidfile " + (dir_ / "pid") + "\nwaitfile " + (dir_ / "go") + "\nnicefile " +
                        (dir_ / "nice") + "\nexit 3\n");
  ASSERT_TRUE(Server());
  settings_.SetPriority(1);
  std::thread worker([&] { EncodeWithItunes(job_, ctx_); });
  ASSERT_GT(test::WaitForPidFile(dir_ / "pid"), 0);
  for (int i = 0; i < 500 && shutdown_.itunesConverting.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(shutdown_.itunesConverting.load(), 1);
  // What the window does when the list changes: the launcher's tools, then iTunes' window.
  launcher_.SetRunningPriority(0);
  SetItunesPriority(windows_, 0);
  test::WriteFile(dir_ / "go", "");
  worker.join();
  EXPECT_EQ(test::ReadFile(dir_ / "nice"), "19\n");
  EXPECT_EQ(shutdown_.itunesConverting.load(), 0);
}

TEST_F(StandInTest, AnotherRunsConversionIsWaitedForAndShutdownEndsTheWait) {
  Install("ffmpeg", "exit 3\n");
  ASSERT_TRUE(Server());
  auto other = std::make_unique<ItunesStoreLock>(Store(), [] { return false; });
  ASSERT_TRUE(other->held());
  std::thread worker([&] { EncodeWithItunes(job_, ctx_); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(Runs().empty());
  other.reset();
  worker.join();
  EXPECT_EQ(Runs().size(), 1u);

  // Shutdown while waiting: the store is not touched, nothing starts.
  const std::string before = test::ReadFile(Store());
  job_.itunesBitrate = 320;
  other = std::make_unique<ItunesStoreLock>(Store(), [] { return false; });
  std::thread closing([&] { EXPECT_EQ(EncodeWithItunes(job_, ctx_), kItunesNotStarted); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  launcher_.BeginShutdown();
  shutdown_.itunesWaitEnabled.store(0);
  closing.join();
  EXPECT_EQ(Runs().size(), 1u);
  EXPECT_EQ(test::ReadFile(Store()), before);
}

TEST_F(StandInTest, ShutdownEndsTheEncoderAndLeavesNoFile) {
  Install("ffmpeg", "pidfile " + (dir_ / "pid") + "\nwaitfile " + (dir_ / "never") + "\n");
  ASSERT_TRUE(Server());
  int result = 0;
  std::thread worker([&] { result = EncodeWithItunes(job_, ctx_); });
  const pid_t pid = test::WaitForPidFile(dir_ / "pid");
  ASSERT_GT(pid, 0);
  EXPECT_EQ(shutdown_.itunesConverting.load(), 1);
  launcher_.BeginShutdown();
  shutdown_.itunesWaitEnabled.store(0);
  worker.join();
  EXPECT_TRUE(result == kItunesNotStarted || result == kInterrupted) << result;
  EXPECT_TRUE(test::ProcessGone(pid));
  EXPECT_EQ(shutdown_.itunesConverting.load(), 0);
  EXPECT_TRUE(test::ListFolder(dir_ / "tmp").empty());
  EXPECT_TRUE(test::ListFolder(dir_ / "out").empty());
}

}  // namespace
}  // namespace tavrix
