// --set against the settings file: for every key the default and the ends of what it takes are
// taken, one past them refused, in the units the store counts; and every value taken reads back
// from the file unchanged.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Settings.h"
#include "app/SettingsTable.h"
#include "cli/CliSetChecks.h"
#include "platform/Profile.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

struct KeyCase {
  const char* key;
  std::string low;        // the least value taken (a text: the shortest, or a list's first)
  std::string high;       // the largest (a text: the longest, or a list's last)
  std::string belowLow;   // refused; empty: nothing lies below
  std::string aboveHigh;  // refused; empty: nothing lies above
};

const std::string kIntMin = "-2147483648", kIntMax = "2147483647";
const std::string kBelowInt = "-2147483649", kAboveInt = "2147483648";
const std::string kFiveChars = "ééééé";  // ten bytes, five characters

// With the default settings (Type 0, AAC; iTunes the AAC encoder; WMA8 the WMA codec).
const KeyCase kKeys[] = {
    {"WMABR", "192", "32", "33", "192 "},
    {"WMA8SR", "48000", "8000", "96000", "4800"},
    {"WMASTDSR", "48000", "8000", "96000", "cbr"},
    {"WMAPROSR", "96000", "44100", "48000 ", "22050"},
    {"WMASPSR", "22050", "8000", "44100", "16"},
    {"WMALSLSR", "96000", "44100", "32000", "XYZ"},
    {"WMATP", "CBR", "CBR", "VBR", "XYZ"},
    {"MINTRAY", "0", "1", "-1", "2"},
    {"WMACH", "0", "2", "-1", "3"},
    {"WMAPR", "0", "4", "-1", "5"},
    {"WMA2P", "0", "1", "-1", "2"},
    {"WMAOFV", "0", "1", "-1", "2"},
    {"FAACCBR", "10", "500", "9", "501"},
    {"FAACSR", "0", "6", "-1", "7"},
    {"Hidden", "0", "1", "-1", "2"},
    {"Type", "0", "13", "-1", "14"},
    {"Channels", "0", "2", "-1", "3"},
    {"AAC_VBR", kIntMin, kIntMax, kBelowInt, kAboveInt},
    {"PNS", "0", "1", "-1", "2"},
    {"TNS", "0", "1", "-1", "2"},
    {"BR", "0", "1", "-1", "2"},
    {"MP3_CBR", "0", "17", "-1", "18"},
    {"MP3_VBR", "0", "9", "-1", "10"},
    {"AAC_CBR", "0", "19", "-1", "20"},
    {"MPC", "0", "10", "-1", "11"},
    {"MPCSV", "0", "1", "-1", "2"},
    {"UseSrcPath", "0", "1", "-1", "2"},
    {"LameQ", "0", "9", "-1", "10"},
    {"Priority", "0", "2", "-1", "3"},
    {"Norm", "0", "5", "-1", "6"},
    {"Gain", "-12", "12", "-13", "13"},
    {"nqAAC", kIntMin, kIntMax, kBelowInt, kAboveInt},
    {"qFAAC", "10", "500", "9", "501"},
    {"iTunesSR", "0", "2", "-1", "3"},
    {"iTunesOFV", "0", "1", "-1", "2"},
    {"iTunesVBR", "0", "18", "-1", "19"},
    {"iTunesCBR", "0", "18", "-1", "19"},
    {"OGG", "0", "12", "-1", "13"},
    {"APE", "0", "4", "-1", "5"},
    {"WV", "0", "2", "-1", "3"},
    {"FLAC", "0", "8", "-1", "9"},
    {"iTunesMono", "0", "14", "-1", "15"},
    {"MP4Ext", "0", "1", "-1", "2"},
    {"NDQ", "10", "1000", "9", "1001"},
    {"ND2P", "0", "1", "-1", "2"},
    {"WALC", "16", "320", "15", "321"},
    {"WAHE", "16", "128", "15", "129"},
    {"WAHEH", "96", "256", "95", "257"},
    {"WAMPG", "0", "1", "-1", "2"},
    {"WAOPT", "0", "3", "-1", "4"},
    {"MP4DEC", "0", "1", "-1", "2"},
    {"ShowHint", "0", "1", "-1", "2"},
    {"Rcs", "0", "1", "-1", "2"},
    {"TLCBR", "0", "13", "-1", "14"},
    {"TLVBR", kIntMin, kIntMax, kBelowInt, kAboveInt},
    {"TLPSY", "0", "4", "-1", "5"},
    {"TLVBRL", kIntMin, kIntMax, kBelowInt, kAboveInt},
    {"OFR", "0", "7", "-1", "8"},
    {"OFRSEEK", "0", "3", "-1", "4"},
    {"MP2CH", "0", "1", "-1", "2"},
    {"MP2TP2", "0", "1", "-1", "2"},  // one item, CBR; the default 1 is what the program saves
    {"MP3CH", "0", "1", "-1", "2"},
    {"MP3TP2", "0", "2", "-1", "3"},
    {"MP4CH", "0", "2", "-1", "3"},
    {"MP4TP2", "0", "1", "-1", "2"},
    {"NDB1", "12", "465", "11", "466"},
    {"NDB2", "12", "465", "11", "466"},
    {"NDB3", "12", "191", "11", "192"},
    {"NDB4", "12", "71", "11", "72"},
    {"AACProfile", "6", "16", "5", "17"},
    {"AzidGain", "", kFiveChars, "", kFiveChars + "é"},
    {"PosX", "0", kIntMax, "-1", kAboveInt},
    {"PosY", "0", kIntMax, "-1", kAboveInt},
    {"Path", "", "/" + std::string(4000, 'p'), "", ""},
    {"Workers", "0", "64", "-1", "65"},
    {"OPUS", "0", "13", "-1", "14"},
    {"OPUSTP", "0", "2", "-1", "3"},
    {"OPUSCH", "0", "2", "-1", "3"},
    {"KeepTree", "0", "1", "-1", "2"},
    {"IfExists", "0", "1", "-1", "2"},
};

std::optional<std::string> Check(const std::string& key, const std::string& value) {
  return CheckSetValues({{key, value}}, 0, PanelSettings{});
}

TEST(CliSetAgainstTheFile, EveryKeyTakesItsDefaultAndTheEndsOfItsRangeAndNothingPast) {
  std::set<std::string> covered;
  for (const KeyCase& c : kKeys) {
    SCOPED_TRACE(c.key);
    covered.insert(c.key);
    const SettingKey* key = FindSettingKey(c.key);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(Check(c.key, SettingDefaultText(*key)), std::nullopt) << "the default";
    EXPECT_EQ(Check(c.key, c.low), std::nullopt) << c.low;
    EXPECT_EQ(Check(c.key, c.high), std::nullopt) << c.high;
    if (!c.belowLow.empty()) {
      EXPECT_NE(Check(c.key, c.belowLow), std::nullopt) << c.belowLow;
    }
    if (!c.aboveHigh.empty()) {
      EXPECT_NE(Check(c.key, c.aboveHigh), std::nullopt) << c.aboveHigh;
    }
  }
  for (const SettingKey& key : SettingsReadOrder()) EXPECT_EQ(covered.count(key.key), 1u) << key.key;
}

// What --set takes is what the file holds: each value taken reads back from the file as it was
// written, in the store's own units.
TEST(CliSetAgainstTheFile, EveryValueTakenReadsBackUnchanged) {
  test::TempDir dir;
  for (const KeyCase& c : kKeys) {
    const SettingKey* key = FindSettingKey(c.key);
    ASSERT_NE(key, nullptr);
    for (const std::string& value : {SettingDefaultText(*key), c.low, c.high}) {
      SCOPED_TRACE(std::string(c.key) + "=" + value);
      const std::string path = dir / (std::string(c.key) + ".ini");
      {
        ProfileFile file(path);
        ASSERT_TRUE(file.WriteString(kSettingsSection, c.key, value));
        ASSERT_TRUE(file.Save());
      }
      Settings settings;
      settings.Load(path);
      EXPECT_EQ(SettingValueText(settings, *key), value);
    }
  }
}

TEST(CliSetAgainstTheFile, RefusalsSayWhatTheKeyTakesInItsOwnUnits) {
  EXPECT_EQ(Check("AzidGain", kFiveChars + "é"),
            "AzidGain=" + kFiveChars + "é refused: AzidGain takes a text of at most 5 characters");
  EXPECT_EQ(Check("Workers", "65"), "Workers=65 refused: Workers takes a whole number from 0 to 64");
  EXPECT_EQ(Check("WMATP", "XYZ"), "WMATP=XYZ refused: WMATP takes one of 'CBR'");
  EXPECT_EQ(CheckSetValues({{"WMATP", "VBR"}}, 0,
                           [] {
                             PanelSettings wma9;
                             wma9.WMAPR = 1;
                             return wma9;
                           }()),
            std::nullopt);
}

}  // namespace
}  // namespace tavrix
