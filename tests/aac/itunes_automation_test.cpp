// The conversion through iTunes' automation server, over a scripted fake server, a fake iTunes
// window and a sleeper that returns at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "aac/EncodeWithItunes.h"
#include "aac/ItunesAutomation.h"
#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "platform/Profile.h"
#include "tests/aac/EnvSetting.h"
#include "tests/aac/FakeItunes.h"
#include "tests/aac/ItunesPrefsFile.h"
#include "tests/tools/ToolStepFixture.h"

namespace tavrix {
namespace {

using test::Exists;
using test::ReadFile;

class ItunesAutomationTest : public test::ToolStepTest {
 protected:
  ItunesAutomationTest() {
    Folder("out dir");
    Folder("iTunes Music");
    job_.sourcePath = dir_ / "out dir/Song 1.tmp.wav";
    test::WriteFile(job_.sourcePath, "RIFF wav");
    job_.sourceExt = "flac";
    job_.targetBase = dir_ / "out dir/Song 1";
    job_.formatId = kFormatMp4;
    job_.aacEncoderId = 9;
    job_.outputPath = job_.targetBase + ".m4a";
    server_.script.trackFiles = {Track(1)};
  }

  std::string Track(int n) { return dir_ / ("iTunes Music/Song 1 " + std::to_string(n) + ".m4a"); }
  int Convert() { return ConvertWithItunes(job_, ctx_); }
  bool Journaled(const std::string& line) const {
    return std::find(server_.journal.begin(), server_.journal.end(), line) != server_.journal.end();
  }

  test::FakeItunesServer server_;
  FakeWindowLookup windows_;
  FakeSleeper sleeper_;
  StepContext ctx_{launcher_, settings_, state_, shutdown_, server_, windows_, sleeper_};
  JobRecord job_;
};

TEST_F(ItunesAutomationTest, NotRunningTheWindowObjectIsSetThenTheFileIsConverted) {
  EXPECT_EQ(Convert(), kOk);
  const std::vector<std::string> expected = {
      std::string("create ") + kItunesAppClassId,
      "app get 60020033",
      "window put 60020005 1",
      "window put 60030000 1",
      "app get 60020018",
      "encoders get 60020002 \"AAC Encoder\"",
      "app put 60020023 object",
      "app call 6002003c \"" + job_.sourcePath + "\"",
      "operation get 60020000",
      "operation get 60020001",
      "tracks get 60020000",
      "tracks get 0 1",
      "track1 get 60040000",
      "track1 call 60030000",
  };
  EXPECT_EQ(server_.journal, expected);
  EXPECT_EQ(ReadFile(job_.outputPath), Track(1));
  EXPECT_FALSE(Exists(Track(1)));
  EXPECT_TRUE(Exists(job_.sourcePath));
}

TEST_F(ItunesAutomationTest, RunningItunesKeepsItsWindowObjectUntouched) {
  windows_.Add("iTunes", "iTunes", 900);
  EXPECT_EQ(Convert(), kOk);
  EXPECT_FALSE(Journaled("app get 60020033"));
  EXPECT_FALSE(Journaled("window put 60020005 1"));
}

TEST_F(ItunesAutomationTest, NoWindowObjectIsNotAnError) {
  server_.script.noWindowObject = true;
  EXPECT_EQ(Convert(), kOk);
  EXPECT_FALSE(Journaled("window put 60020005 1"));
}

struct EarlyEndCase {
  const char* name;
  void (*script)(test::ItunesScript& s);
  int expected;
  const char* lastCall;
};

void PrintTo(const EarlyEndCase& c, std::ostream* os) {
  *os << c.name;
}

const EarlyEndCase kEarlyEnds[] = {
    {"ServerCannotBeCreated", [](test::ItunesScript& s) { s.createFails = true; }, kItunesNotStarted,
     "create DC0C2640-1415-4644-875C-6F4D769839BA"},
    {"NoEncoderCollection", [](test::ItunesScript& s) { s.noEncoders = true; }, kItunesNotStarted,
     "app get 60020018"},
    {"NoAacEncoder", [](test::ItunesScript& s) { s.noAacEncoder = true; }, kItunesSetupError,
     "encoders get 60020002 \"AAC Encoder\""},
    {"NoOperation", [](test::ItunesScript& s) { s.noOperation = true; }, kItunesSetupError, nullptr},
    {"NoTrackCollection", [](test::ItunesScript& s) { s.noTracks = true; }, kInterrupted,
     "operation get 60020001"},
    {"NoTrack", [](test::ItunesScript& s) { s.trackFiles.clear(); }, kItunesNotStarted,
     "tracks get 60020000"},
};

class ItunesEarlyEndTest : public ItunesAutomationTest, public ::testing::WithParamInterface<EarlyEndCase> {};

TEST_P(ItunesEarlyEndTest, EndsWithItsCodeAndProducesNothing) {
  const EarlyEndCase& c = GetParam();
  c.script(server_.script);
  EXPECT_EQ(Convert(), c.expected);
  if (c.lastCall) {
    EXPECT_EQ(server_.journal.back(), c.lastCall);
  }
  EXPECT_FALSE(Exists(job_.outputPath));
  EXPECT_TRUE(Exists(job_.sourcePath));
}

INSTANTIATE_TEST_SUITE_P(Cases, ItunesEarlyEndTest, ::testing::ValuesIn(kEarlyEnds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItunesAutomationTest, NoOperationEndsAfterTheConvertCall) {
  server_.script.noOperation = true;
  EXPECT_EQ(Convert(), kItunesSetupError);
  EXPECT_EQ(server_.journal.back(), "app call 6002003c \"" + job_.sourcePath + "\"");
}

TEST_F(ItunesAutomationTest, PollsOnceASecondWhileRunningAndBusyIsAskedAgain) {
  using S = test::ItunesScript;
  server_.script.polls = {S::Running(), S::Running(), S::Failed(0x80010001u), S::Running(), S::Ended()};
  std::vector<int> convertingAtSleep;
  sleeper_.onSleep = [&](int) { convertingAtSleep.push_back(shutdown_.itunesConverting.load()); };
  EXPECT_EQ(Convert(), kOk);
  EXPECT_EQ(server_.pollsAnswered, 5u);
  EXPECT_EQ(sleeper_.sleeps, 4);
  EXPECT_EQ(sleeper_.totalMilliseconds, 4000);
  EXPECT_EQ(convertingAtSleep, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(shutdown_.itunesConverting.load(), 0);
  EXPECT_TRUE(Exists(job_.outputPath));
}

TEST_F(ItunesAutomationTest, AnotherStatusEndsTheWaitAfterOneSecond) {
  using S = test::ItunesScript;
  server_.script.polls = {S::Running(), S::Failed(0x80004005u), S::Running()};
  EXPECT_EQ(Convert(), kOk);
  EXPECT_EQ(server_.pollsAnswered, 2u);
  EXPECT_EQ(sleeper_.sleeps, 2);
  EXPECT_TRUE(Journaled("operation get 60020001"));
}

TEST_F(ItunesAutomationTest, AnErrorWithoutStatusEndsTheWaitAtOnce) {
  server_.script.polls = {test::ItunesScript::FailedWithoutStatus(), test::ItunesScript::Running()};
  EXPECT_EQ(Convert(), kOk);
  EXPECT_EQ(server_.pollsAnswered, 1u);
  EXPECT_EQ(sleeper_.sleeps, 0);
}

TEST_F(ItunesAutomationTest, ShutdownDuringTheWaitQuitsItunes) {
  server_.script.polls = std::vector<test::ItunesScript::Poll>(100, test::ItunesScript::Running());
  sleeper_.onSleep = [&](int n) {
    if (n == 3) shutdown_.itunesWaitEnabled.store(0);
  };
  EXPECT_EQ(Convert(), kItunesNotStarted);
  EXPECT_EQ(sleeper_.sleeps, 3);
  EXPECT_EQ(server_.journal.back(), "app call 60020016");
  EXPECT_FALSE(Journaled("operation get 60020001"));
  EXPECT_EQ(shutdown_.itunesConverting.load(), 0);
  EXPECT_FALSE(Exists(job_.outputPath));
}

TEST_F(ItunesAutomationTest, ShutdownWhileItunesStaysBusyStillEndsTheWait) {
  server_.script.polls = std::vector<test::ItunesScript::Poll>(100, test::ItunesScript::Failed(0x80010001u));
  sleeper_.onSleep = [&](int n) {
    if (n == 2) shutdown_.itunesWaitEnabled.store(0);
  };
  EXPECT_EQ(Convert(), kItunesNotStarted);
  EXPECT_EQ(sleeper_.sleeps, 2);
  EXPECT_EQ(server_.journal.back(), "app call 60020016");
}

TEST_F(ItunesAutomationTest, SeveralTracksEachOverwriteTheOutputAndAllAreDeleted) {
  server_.script.trackFiles = {Track(1), Track(2), Track(3)};
  EXPECT_EQ(Convert(), kOk);
  EXPECT_EQ(ReadFile(job_.outputPath), Track(3));
  for (int n = 1; n <= 3; ++n) {
    EXPECT_FALSE(Exists(Track(n)));
    EXPECT_TRUE(Journaled("track" + std::to_string(n) + " call 60030000"));
  }
}

TEST_F(ItunesAutomationTest, TheLastTracksResultCounts) {
  // The last track's file is missing: its copy fails, whatever the earlier ones did.
  server_.script.trackFiles = {Track(1), Track(2)};
  sleeper_.onSleep = [&](int) { std::remove(Track(2).c_str()); };
  server_.script.polls = {test::ItunesScript::Running()};
  EXPECT_EQ(Convert(), kCopyError);
  EXPECT_EQ(ReadFile(job_.outputPath), Track(1));
  EXPECT_FALSE(Exists(Track(1)));
}

TEST_F(ItunesAutomationTest, ACopyFailureStillDeletesItunesFile) {
  job_.outputPath = dir_ / "no such folder/Song 1.m4a";
  EXPECT_EQ(Convert(), kCopyError);
  EXPECT_FALSE(Exists(Track(1)));
}

TEST_F(ItunesAutomationTest, AacIsExtractedFromItunesFileWhichIsThenGone) {
  job_.formatId = kFormatAac;
  job_.outputPath = job_.targetBase + ".tmp.m4a";
  test::WriteFile(Track(1), std::string(200, 'm'));
  server_.script.trackFiles = {Track(1)};
  Install("faad.exe", "write $2 300\n");
  // The fake server writes the track when the conversion starts: make it big enough for faad.
  server_.script.polls = {test::ItunesScript::Running()};
  sleeper_.onSleep = [&](int) { test::WriteFileOfSize(Track(1), 200); };
  EXPECT_EQ(Convert(), kOk);
  EXPECT_EQ(job_.outputPath, job_.targetBase + ".aac");
  EXPECT_EQ(ReadFile(job_.outputPath).size(), 300u);
  EXPECT_FALSE(Exists(Track(1)));
  const std::vector<test::FakeRun> runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args, (std::vector<std::string>{"-a", job_.targetBase + ".aac", Track(1)}));
}

TEST_F(ItunesAutomationTest, ItunesNamingTheJobsOwnInputIsNeitherCopiedNorDeleted) {
  server_.script.trackFiles = {job_.sourcePath};
  EXPECT_EQ(Convert(), kCopyError);
  EXPECT_EQ(ReadFile(job_.sourcePath), job_.sourcePath);  // what the fake wrote, kept
  EXPECT_FALSE(Exists(job_.outputPath));
}

TEST_F(ItunesAutomationTest, ItunesNamingTheOriginalSourceLeavesItAlone) {
  job_.sourceExt = "m4a";
  const std::string original = job_.targetBase + ".m4a";
  server_.script.trackFiles = {original};  // the fake writes the path as the content
  job_.outputPath = job_.targetBase + ".mp4";
  EXPECT_EQ(Convert(), kCopyError);
  EXPECT_EQ(ReadFile(original), original);
  EXPECT_FALSE(Exists(job_.outputPath));
}

// The result replaces a source of the same name only once iTunes' file is there whole.
TEST_F(ItunesAutomationTest, AResultOverItsOwnSourceReplacesItOnlyOnSuccess) {
  job_.sourceExt = "m4a";
  job_.outputPath = job_.targetBase + ".m4a";
  test::WriteFile(job_.outputPath, "the original");
  server_.script.polls = {test::ItunesScript::Running()};
  sleeper_.onSleep = [&](int) { std::remove(Track(1).c_str()); };
  EXPECT_EQ(Convert(), kCopyError);
  EXPECT_EQ(ReadFile(job_.outputPath), "the original");

  test::FakeItunesServer server;
  server.script.trackFiles = {Track(1)};
  StepContext ctx{launcher_, settings_, state_, shutdown_, server, windows_, sleeper_};
  sleeper_.onSleep = {};
  EXPECT_EQ(ConvertWithItunes(job_, ctx), kOk);
  EXPECT_EQ(ReadFile(job_.outputPath), Track(1));
  EXPECT_EQ(test::ListFolder(dir_ / "out dir"), (std::vector<std::string>{"Song 1.m4a", "Song 1.tmp.wav"}));
}

struct FailingCallCase {
  const char* object;
  int id;
};

TEST_F(ItunesAutomationTest, AnAutomationErrorIsCode1002000WithItsMessage) {
  const FailingCallCase calls[] = {{"app", itunes_dispatch::kAppWindow},
                                   {"window", itunes_dispatch::kWindowFirstFlag},
                                   {"app", itunes_dispatch::kAppEncoders},
                                   {"encoders", itunes_dispatch::kEncodersByName},
                                   {"app", itunes_dispatch::kAppCurrentEncoder},
                                   {"app", itunes_dispatch::kAppConvertFile},
                                   {"operation", itunes_dispatch::kOperationTracks}};
  for (const FailingCallCase& call : calls) {
    test::FakeItunesServer server;
    server.script.trackFiles = {Track(1)};
    server.script.failingCall = {{call.object, call.id}};
    server.script.failureMessage = "Ошибка iTunes " + std::to_string(call.id);
    StepContext ctx{launcher_, settings_, state_, shutdown_, server, windows_, sleeper_};
    state_.itunesErrorText.clear();
    EXPECT_EQ(ConvertWithItunes(job_, ctx), kItunesFailure) << call.object << " " << call.id;
    EXPECT_EQ(state_.itunesErrorText, server.script.failureMessage);
    EXPECT_EQ(ResultText(kItunesFailure, state_.itunesErrorText), "Ошибка: " + server.script.failureMessage);
    EXPECT_EQ(shutdown_.itunesConverting.load(), 0);
  }
}

TEST_F(ItunesAutomationTest, ALongErrorTextIsCutAtAWholeCharacter) {
  server_.script.failingCall = {{"app", itunes_dispatch::kAppEncoders}};
  server_.script.failureMessage = "x" + std::string(600 * 2, 'a');
  for (std::size_t i = 1; i < server_.script.failureMessage.size(); i += 2)
    server_.script.failureMessage.replace(i, 2, "я");
  EXPECT_EQ(Convert(), kItunesFailure);
  EXPECT_LE(state_.itunesErrorText.size(), kItunesErrorTextLimit);
  EXPECT_GE(state_.itunesErrorText.size(), kItunesErrorTextLimit - 1);
  EXPECT_TRUE(server_.script.failureMessage.starts_with(state_.itunesErrorText));
  EXPECT_TRUE(state_.itunesErrorText.ends_with("я"));
}

TEST_F(ItunesAutomationTest, TheWaitGivesItunesTheSettingsPriority) {
  windows_.Add("iTunes", "iTunes", 900);
  settings_.SetPriority(0);
  EXPECT_EQ(Convert(), kOk);
  EXPECT_EQ(windows_.calls, std::vector<std::string>{"nice 900 19"});
}

// EncodeWithItunes: the version check, the store chosen by version, and the output name.
class EncodeWithItunesTest : public ItunesAutomationTest {
 protected:
  EncodeWithItunesTest() {
    profile_ = Folder("profile");
    Folder("profile/Application Data/Apple Computer/iTunes");
    setenv("USERPROFILE", profile_.c_str(), 1);
    job_.outputPath = job_.targetBase;
    job_.bitrateMode = kModeCbr;
    job_.channelMode = kChannelsStereo;
    job_.itunesBitrate = 192;
    settings_.SetItunesMajorVersion(7);
  }
  ~EncodeWithItunesTest() override { unsetenv("USERPROFILE"); }

  std::string XmlPath() const { return profile_ + "/Application Data/Apple Computer/iTunes/iTunesPrefs.xml"; }
  std::string PrefPath() const { return profile_ + "/Application Data/Apple Computer/iTunes/itunes.pref"; }

  std::string profile_;
};

TEST_F(EncodeWithItunesTest, BeforeVersion6NothingHappens) {
  for (int version : {0, 5}) {
    settings_.SetItunesMajorVersion(version);
    EXPECT_EQ(EncodeWithItunes(job_, ctx_), kItunesTooOld);
    EXPECT_EQ(ResultText(kItunesTooOld), "Ошибка: Требуется iTunes не младше 6-й версии");
  }
  EXPECT_TRUE(server_.journal.empty());
  EXPECT_EQ(job_.outputPath, job_.targetBase);
  EXPECT_TRUE(test::ListFolder(dir_ / "profile/Application Data/Apple Computer/iTunes").empty());
}

TEST_F(EncodeWithItunesTest, Version7EditsTheXmlStoreThenConvertsToTheMp4Name) {
  test::WriteFile(XmlPath(), std::string(test::kPrefsStart) + test::kPrefsEnd);
  settings_.SetMP4Ext(1);
  EXPECT_EQ(EncodeWithItunes(job_, ctx_), kOk);
  EXPECT_EQ(job_.outputPath, job_.targetBase + ".m4a");
  EXPECT_EQ(test::Uint32At(test::RecordIn(ReadFile(XmlPath()), kItunesCustomKey), 8), 192000u);
  EXPECT_TRUE(Exists(job_.outputPath));
}

TEST_F(EncodeWithItunesTest, AacGoesThroughTheTmpName) {
  test::WriteFile(XmlPath(), std::string(test::kPrefsStart) + test::kPrefsEnd);
  job_.formatId = kFormatAac;
  server_.script.noTracks = true;  // stops before the extraction, leaving the name to look at
  EXPECT_EQ(EncodeWithItunes(job_, ctx_), kInterrupted);
  EXPECT_EQ(job_.outputPath, job_.targetBase + ".tmp.mp4");
}

TEST_F(EncodeWithItunesTest, AMissingXmlStoreAsksToStartItunesAndConvertsNothing) {
  EXPECT_EQ(EncodeWithItunes(job_, ctx_), kStartItunesFirst);
  EXPECT_TRUE(server_.journal.empty());
  EXPECT_FALSE(Exists(XmlPath()));
}

TEST_F(EncodeWithItunesTest, ABrokenXmlStoreIsASetupErrorAndKeptWhole) {
  test::WriteFile(XmlPath(), "<plist/>");
  EXPECT_EQ(EncodeWithItunes(job_, ctx_), kItunesSetupError);
  EXPECT_EQ(ReadFile(XmlPath()), "<plist/>");
  EXPECT_TRUE(server_.journal.empty());
}

TEST_F(EncodeWithItunesTest, Version6EditsTheProfileStore) {
  settings_.SetItunesMajorVersion(6);
  job_.optionChecked = 1;
  EXPECT_EQ(EncodeWithItunes(job_, ctx_), kOk);
  std::vector<std::uint8_t> custom(kItunesCustomRecordSize);
  ASSERT_TRUE(GetPrivateProfileStruct(kItunesPreferencesSection, kItunesCustomKey, custom.data(),
                                      custom.size(), PrefPath()));
  EXPECT_EQ(test::Uint32At(custom, 8), 192000u);
  EXPECT_EQ(test::Uint32At(custom, 20), 1u);
  EXPECT_EQ(job_.outputPath, job_.targetBase + ".mp4");
}

using test::EnvSetting;

TEST_F(EncodeWithItunesTest, WithoutAProfileFolderTheStoreOfTheUsersOwnIsEdited) {
  unsetenv("USERPROFILE");
  const std::string config = Folder("config");
  Folder("config/tavrix/itunes");
  const std::string store = config + "/tavrix/itunes/iTunesPrefs.xml";
  test::WriteFile(store, std::string(test::kPrefsStart) + test::kPrefsEnd);
  EnvSetting xdg("XDG_CONFIG_HOME", config.c_str());
  EXPECT_EQ(EncodeWithItunes(job_, ctx_), kOk);
  EXPECT_EQ(test::Uint32At(test::RecordIn(ReadFile(store), kItunesCustomKey), 8), 192000u);
  EXPECT_TRUE(test::ListFolder(dir_ / "profile/Application Data/Apple Computer/iTunes").empty());

  // Without XDG_CONFIG_HOME the folder is below HOME's .config.
  EnvSetting noXdg("XDG_CONFIG_HOME", nullptr);
  EnvSetting home("HOME", dir_.path().c_str());
  Folder(".config/tavrix/itunes");
  job_.itunesBitrate = 96;
  EXPECT_EQ(EncodeWithItunes(job_, ctx_), kStartItunesFirst);
  test::WriteFile(dir_ / ".config/tavrix/itunes/iTunesPrefs.xml",
                  std::string(test::kPrefsStart) + test::kPrefsEnd);
  job_.outputPath = job_.targetBase;
  EXPECT_EQ(EncodeWithItunes(job_, ctx_), kOk);
  EXPECT_EQ(
      test::Uint32At(
          test::RecordIn(ReadFile(dir_ / ".config/tavrix/itunes/iTunesPrefs.xml"), kItunesCustomKey), 8),
      96000u);
}

TEST_F(EncodeWithItunesTest, WithoutAnyUserFolderNothingIsEditedAndItunesConverts) {
  unsetenv("USERPROFILE");
  EnvSetting xdg("XDG_CONFIG_HOME", nullptr);
  EnvSetting home("HOME", nullptr);
  EXPECT_EQ(EncodeWithItunes(job_, ctx_), kOk);
  EXPECT_TRUE(test::ListFolder(dir_ / "profile/Application Data/Apple Computer/iTunes").empty());
  EXPECT_TRUE(Exists(job_.targetBase + ".mp4"));
}

}  // namespace
}  // namespace tavrix
