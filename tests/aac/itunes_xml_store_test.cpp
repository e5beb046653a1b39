// The edit of iTunes' XML preference file: the character edits read back by decoding the records,
// what is kept around them, the cases that leave the file alone, and the file's rewrite.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "aac/ItunesXmlStore.h"
#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "tests/aac/ItunesPrefsFile.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::CustomRecord;
using test::FirstLineOf;
using test::PrefsWith;
using test::RecordIn;
using test::Uint32At;

const std::vector<std::uint8_t> kZeroEncoder(kItunesEncoderRecordSize, 0);

JobRecord ItunesJob(int mode, int channels, int kbps, int hz, int voice) {
  JobRecord job;
  job.formatId = kFormatMp4;
  job.aacEncoderId = 9;
  job.bitrateMode = mode;
  job.channelMode = channels;
  job.itunesBitrate = kbps;
  job.itunesMonoBitrate = kbps;
  job.itunesVbrBitrate = kbps;
  job.itunesSampleRate = hz;
  job.optionChecked = voice;
  return job;
}

struct XmlEditCase {
  const char* name;
  JobRecord job;
  std::vector<std::uint8_t> priorCustom;
  // Expected record values at offsets 4, 8, 12, 16, 20, 24.
  std::uint32_t values[6];
  std::vector<std::pair<std::size_t, char>> firstLineChars;
};

void PrintTo(const XmlEditCase& c, std::ostream* os) {
  *os << c.name;
}

// A prior setting of 256 kbit/s stereo 48000 Hz VBR with voice on, so every edit is visible.
const std::vector<std::uint8_t> kPrior = CustomRecord(256, 2, 48000, 16, 1);

const XmlEditCase kXmlEditCases[] = {
    {"CbrMono64IsDoubled",
     ItunesJob(kModeCbr, kChannelsMono, 64, 44100, 0),
     kPrior,
     {64000, 128000, 1, 44100, 0, 0},
     {{17, 'Q'}, {33, 'A'}, {27, 'A'}}},
    {"VbrMono8NotInTableGives128",
     ItunesJob(kModeVbr, kChannelsMono, 8, 0, 0),
     kPrior,
     {64000, 128000, 1, 0, 0, 1},
     {{17, 'Q'}, {33, 'Q'}}},
    {"CbrStereo320At48000",
     ItunesJob(kModeCbr, kChannelsStereo, 320, 48000, 0),
     kPrior,
     {160000, 320000, 2, 48000, 0, 0},
     {{17, 'g'}}},
    {"AutoChannelsAutoRate",
     ItunesJob(kModeCbr, kChannelsAuto, 16, 0, 0),
     kPrior,
     {8000, 16000, 0, 0, 0, 0},
     {{17, 'A'}}},
    {"OtherSampleRateKeepsTheStoredOne",
     ItunesJob(kModeCbr, kChannelsStereo, 128, 22050, 0),
     kPrior,
     {64000, 128000, 2, 48000, 0, 0},
     {}},
    {"NoChannelCodeKeepsTheStoredOne",
     ItunesJob(kModeCbr, kChannelsNone, 128, 44100, 0),
     kPrior,
     {64000, 128000, 2, 44100, 0, 0},
     {}},
    {"VoiceOnIs16",
     ItunesJob(kModeCbr, kChannelsStereo, 128, 44100, 1),
     CustomRecord(128, 2, 44100, 0, 0),
     {64000, 128000, 2, 44100, 16, 0},
     {{27, 'Q'}}},
};

class XmlEditTest : public ::testing::TestWithParam<XmlEditCase> {};

TEST_P(XmlEditTest, RecordsDecodeToTheJobsSetting) {
  const XmlEditCase& c = GetParam();
  const std::string prior = PrefsWith(kZeroEncoder, c.priorCustom);
  const ItunesXmlEdit edit = EditItunesXmlText(prior, c.job);
  ASSERT_EQ(edit.result, kOk);
  ASSERT_TRUE(edit.changed);

  const std::vector<std::uint8_t> custom = RecordIn(edit.text, kItunesCustomKey);
  ASSERT_EQ(custom.size(), kItunesCustomRecordSize);
  for (std::size_t v = 0; v < 6; ++v)
    EXPECT_EQ(Uint32At(custom, 4 + 4 * v), c.values[v]) << "offset " << 4 + 4 * v;
  const std::string line = FirstLineOf(edit.text, kItunesCustomKey);
  for (const auto& [position, expected] : c.firstLineChars)
    EXPECT_EQ(line.at(position), expected) << position;

  const std::vector<std::uint8_t> encoder = RecordIn(edit.text, kItunesEncoderKey);
  ASSERT_EQ(encoder.size(), kItunesEncoderRecordSize);
  EXPECT_EQ(std::vector<std::uint8_t>(encoder.begin() + 4, encoder.begin() + 12),
            std::vector<std::uint8_t>(kItunesCustomName.begin(), kItunesCustomName.end()));
  // Everything around the two entries is kept as it was.
  EXPECT_EQ(edit.text.substr(0, std::string(test::kPrefsStart).size()), test::kPrefsStart);
  EXPECT_TRUE(edit.text.ends_with(test::kPrefsEnd));
}

INSTANTIATE_TEST_SUITE_P(Cases, XmlEditTest, ::testing::ValuesIn(kXmlEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XmlEdit, CbrMono64WritesThe128FragmentAndQAt17) {
  const ItunesXmlEdit edit =
      EditItunesXmlText(PrefsWith(kZeroEncoder, kPrior), ItunesJob(kModeCbr, kChannelsMono, 64, 0, 0));
  const std::string line = FirstLineOf(edit.text, kItunesCustomKey);
  EXPECT_EQ(line.substr(5, 10), "AD6AAAA9AE");
  EXPECT_EQ(line[17], 'Q');
  EXPECT_EQ(FirstLineOf(edit.text, kItunesEncoderKey).substr(6, 10), "ZDdXN0b20A");
}

TEST(XmlEdit, RecordsAlreadyRightAreNotRewritten) {
  const JobRecord job = ItunesJob(kModeCbr, kChannelsStereo, 192, 44100, 1);
  const ItunesXmlEdit first = EditItunesXmlText(PrefsWith(kZeroEncoder, kPrior), job);
  ASSERT_TRUE(first.changed);
  const ItunesXmlEdit second = EditItunesXmlText(first.text, job);
  EXPECT_EQ(second.result, kOk);
  EXPECT_FALSE(second.changed);
}

TEST(XmlEdit, OtherLinesOfTheRecordsBecomeZeros) {
  std::vector<std::uint8_t> encoder(kItunesEncoderRecordSize, 0xFF);
  std::fill(encoder.begin(), encoder.begin() + 45, 0);  // the first line begins with A
  const ItunesXmlEdit edit =
      EditItunesXmlText(PrefsWith(encoder, kPrior), ItunesJob(kModeCbr, kChannelsStereo, 128, 0, 0));
  const std::vector<std::uint8_t> written = RecordIn(edit.text, kItunesEncoderKey);
  ASSERT_EQ(written.size(), kItunesEncoderRecordSize);
  EXPECT_EQ(std::count(written.begin() + 45, written.end(), 0),
            static_cast<long>(kItunesEncoderRecordSize - 45));
}

TEST(XmlEdit, WithoutEntriesBothGoRightAfterTheDictOfUserPreferences) {
  const std::string prior = std::string(test::kPrefsStart) + test::kPrefsEnd;
  const ItunesXmlEdit edit = EditItunesXmlText(prior, ItunesJob(kModeCbr, kChannelsMono, 64, 44100, 1));
  ASSERT_EQ(edit.result, kOk);
  ASSERT_TRUE(edit.changed);
  const std::string dictLine = "\t<key>User Preferences</key>\n\t<dict>";
  const std::size_t dict = prior.find(dictLine) + dictLine.size();
  EXPECT_EQ(edit.text.substr(0, dict), prior.substr(0, dict));
  const std::string firstKey = "\n\t\t<key>iTunes.exe:AAC Encoder</key>";
  EXPECT_EQ(edit.text.substr(dict, firstKey.size()), firstKey);
  EXPECT_TRUE(edit.text.ends_with(prior.substr(dict + 1)));
  const std::vector<std::uint8_t> custom = RecordIn(edit.text, kItunesCustomKey);
  ASSERT_EQ(custom.size(), kItunesCustomRecordSize);
  EXPECT_EQ(Uint32At(custom, 8), 128000u);
  EXPECT_EQ(Uint32At(custom, 20), kXmlStoreVoiceOn);
  EXPECT_EQ(RecordIn(edit.text, kItunesEncoderKey).size(), kItunesEncoderRecordSize);
}

TEST(XmlEdit, TheNewEntriesTextHasItsExactShape) {
  const std::string prior = std::string(test::kPrefsStart) + test::kPrefsEnd;
  const ItunesXmlEdit edit = EditItunesXmlText(prior, ItunesJob(kModeCbr, kChannelsMono, 64, 44100, 0));
  const std::string a60(60, 'A');
  std::string custom = a60;
  custom.replace(5, 10, "AD6AAAA9AE");
  custom[17] = 'Q';
  custom.replace(21, 3, "ESs");
  std::string encoder = a60;
  encoder.replace(6, 10, "ZDdXN0b20A");
  std::string expected = "\n\t\t<key>iTunes.exe:AAC Encoder</key>\n\t\t<data>\n\t\t" + encoder + "\n";
  for (int i = 0; i < 6; ++i) expected += "\t\t" + a60 + "\n";
  expected += "\t\t" + std::string(34, 'A') +
              "==\n\t\t</data>\n\t\t<key>iTunes.exe:AAC Encoder:Custom</key>\n\t\t<data>\n\t\t" + custom +
              "\n\t\t" + a60 + "\n\t\t" + std::string(14, 'A') + "==\n\t\t</data>\n";
  const std::size_t at = edit.text.find("\n\t\t<key>iTunes.exe:AAC Encoder</key>");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(edit.text.substr(at, expected.size()), expected);
}

TEST(XmlEdit, AMissingCustomEntryIsWrittenFromZeros) {
  const std::string prior =
      std::string(test::kPrefsStart) + test::DataElement(kItunesEncoderKey, kZeroEncoder) + test::kPrefsEnd;
  const ItunesXmlEdit edit = EditItunesXmlText(prior, ItunesJob(kModeVbr, kChannelsStereo, 96, 48000, 0));
  ASSERT_EQ(edit.result, kOk);
  const std::vector<std::uint8_t> custom = RecordIn(edit.text, kItunesCustomKey);
  ASSERT_EQ(custom.size(), kItunesCustomRecordSize);
  EXPECT_EQ(Uint32At(custom, 8), 96000u);
  EXPECT_EQ(Uint32At(custom, 24), 1u);
  EXPECT_TRUE(edit.text.ends_with(test::kPrefsEnd));
  EXPECT_EQ(edit.text.find("iTunes.exe:AAC Encoder</key>"), edit.text.rfind("iTunes.exe:AAC Encoder</key>"));
}

struct BrokenCase {
  const char* name;
  std::string text;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Without(std::string text, const std::string& part) {
  const std::size_t at = text.rfind(part);
  return at == std::string::npos ? text : text.erase(at, part.size());
}

std::string ShortCustomLine() {
  std::string text = PrefsWith(kZeroEncoder, kPrior);
  const std::size_t at = text.find(FirstLineOf(text, kItunesCustomKey));
  return text.replace(at, 60, "AAAAAAAAAA");
}

const BrokenCase kBrokenCases[] = {
    {"NoUserPreferences", Without(PrefsWith(kZeroEncoder, kPrior), "User Preferences")},
    {"NoDictAfterUserPreferences", std::string("<plist>\n<dict>\n<key>User Preferences</key>\n") +
                                       test::DataElement(kItunesEncoderKey, kZeroEncoder)},
    {"CustomEntryWithoutData", std::string(test::kPrefsStart) +
                                   test::DataElement(kItunesEncoderKey, kZeroEncoder) +
                                   "\t\t<key>iTunes.exe:AAC Encoder:Custom</key>\n"},
    {"EncoderEntryWithoutData",
     std::string(test::kPrefsStart) + "\t\t<key>iTunes.exe:AAC Encoder</key>\n" + test::kPrefsEnd},
    {"CustomLineTooShort", ShortCustomLine()},
    {"Empty", ""},
};

class XmlBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(XmlBrokenTest, IsASetupErrorWithNothingToWrite) {
  const ItunesXmlEdit edit = EditItunesXmlText(GetParam().text, ItunesJob(kModeCbr, kChannelsMono, 64, 0, 0));
  EXPECT_EQ(edit.result, kItunesSetupError);
  EXPECT_FALSE(edit.changed);
}

INSTANTIATE_TEST_SUITE_P(Cases, XmlBrokenTest, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XmlEdit, ThePrefsWithoutTheirLastLineEndAreASetupError) {
  std::string text = PrefsWith(kZeroEncoder, kPrior);
  text = text.substr(0, text.rfind("\t\t</data>\n") + 9);  // the custom record's "</data>" ends the file
  EXPECT_EQ(EditItunesXmlText(text, ItunesJob(kModeCbr, kChannelsMono, 64, 0, 0)).result, kItunesSetupError);
}

// The file on disk, with a fake iTunes window whose process is waited for.
class XmlStoreFileTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  std::string path_ = dir_ / "iTunesPrefs.xml";
  FakeWindowLookup windows_;
};

TEST_F(XmlStoreFileTest, AMissingFileAsksToStartItunes) {
  EXPECT_EQ(EditItunesXmlStore(ItunesJob(kModeCbr, kChannelsMono, 64, 0, 0), path_, windows_),
            kStartItunesFirst);
  EXPECT_FALSE(test::Exists(path_));
}

TEST_F(XmlStoreFileTest, AChangeClosesItunesAndWaitsBeforeTheFileIsWritten) {
  const std::string prior = PrefsWith(kZeroEncoder, kPrior);
  test::WriteFile(path_, prior);
  windows_.Add("iTunes", "iTunes", 4242);
  std::string seenAtWait;
  windows_.onWait = [&](int) { seenAtWait = test::ReadFile(path_); };
  const JobRecord job = ItunesJob(kModeCbr, kChannelsMono, 64, 0, 0);
  EXPECT_EQ(EditItunesXmlStore(job, path_, windows_), kOk);
  EXPECT_EQ(windows_.calls, (std::vector<std::string>{"close 1", "wait 4242"}));
  EXPECT_EQ(seenAtWait, prior);
  EXPECT_EQ(test::ReadFile(path_), EditItunesXmlText(prior, job).text);
  EXPECT_EQ(test::ListFolder(dir_.path()), std::vector<std::string>{"iTunesPrefs.xml"});
}

TEST_F(XmlStoreFileTest, NothingToChangeLeavesFileAndItunesAlone) {
  const JobRecord job = ItunesJob(kModeCbr, kChannelsStereo, 128, 44100, 0);
  const std::string edited = EditItunesXmlText(PrefsWith(kZeroEncoder, kPrior), job).text;
  test::WriteFile(path_, edited);
  windows_.Add("iTunes", "iTunes", 4242);
  EXPECT_EQ(EditItunesXmlStore(job, path_, windows_), kOk);
  EXPECT_TRUE(windows_.calls.empty());
  EXPECT_EQ(test::ReadFile(path_), edited);
}

TEST_F(XmlStoreFileTest, ABrokenFileIsKeptWhole) {
  const std::string broken = "<plist><dict>User Preferences</plist>";
  test::WriteFile(path_, broken);
  windows_.Add("iTunes", "iTunes", 4242);
  EXPECT_EQ(EditItunesXmlStore(ItunesJob(kModeCbr, kChannelsMono, 64, 0, 0), path_, windows_),
            kItunesSetupError);
  EXPECT_EQ(test::ReadFile(path_), broken);
  EXPECT_TRUE(windows_.calls.empty());
}

TEST_F(XmlStoreFileTest, WithoutAnItunesWindowNothingIsClosed) {
  test::WriteFile(path_, PrefsWith(kZeroEncoder, kPrior));
  windows_.Add("iTunes", "Другое окно", 7);
  EXPECT_EQ(EditItunesXmlStore(ItunesJob(kModeCbr, kChannelsMono, 64, 0, 0), path_, windows_), kOk);
  EXPECT_TRUE(windows_.calls.empty());
  EXPECT_NE(test::ReadFile(path_), PrefsWith(kZeroEncoder, kPrior));
}

}  // namespace
}  // namespace tavrix
