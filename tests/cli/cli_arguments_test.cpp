// The command line of tavrix-cli.
#include <gtest/gtest.h>

#include "app/SettingsTable.h"
#include "cli/CliArguments.h"

namespace tavrix {
namespace {

TEST(CliArgumentsTest, OptionsAndPathsInOrder) {
  const CliParseResult r = ParseCliArguments({"--set", "Type=5", "a.wav", "--delete-source", "--set",
                                              "path=/out dir", "--save", "dir", "--", "--odd"});
  ASSERT_TRUE(r.arguments) << r.error;
  const CliArguments& a = *r.arguments;
  EXPECT_EQ(a.sets, (std::vector<std::pair<std::string, std::string>>{{"Type", "5"}, {"path", "/out dir"}}));
  EXPECT_TRUE(a.deleteSource);
  EXPECT_TRUE(a.save);
  EXPECT_FALSE(a.help);
  EXPECT_EQ(a.paths, (std::vector<std::string>{"a.wav", "dir", "--odd"}));
}

TEST(CliArgumentsTest, VerboseIsOffUnlessGiven) {
  CliParseResult r = ParseCliArguments({"a.wav"});
  ASSERT_TRUE(r.arguments) << r.error;
  EXPECT_FALSE(r.arguments->verbose);
  r = ParseCliArguments({"--verbose", "a.wav"});
  ASSERT_TRUE(r.arguments) << r.error;
  EXPECT_TRUE(r.arguments->verbose);
  EXPECT_EQ(r.arguments->paths, std::vector<std::string>{"a.wav"});
}

TEST(CliArgumentsTest, ValuesMayBeEmptyOrHoldEqualSigns) {
  const CliParseResult r = ParseCliArguments({"--set", "AzidGain=", "--set", "WMABR=a=b", "x"});
  ASSERT_TRUE(r.arguments) << r.error;
  EXPECT_EQ(r.arguments->sets,
            (std::vector<std::pair<std::string, std::string>>{{"AzidGain", ""}, {"WMABR", "a=b"}}));
}

TEST(CliArgumentsTest, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {},                                 // no path
      {"--set", "Type=1"},                // no path
      {"--set"},                          // no KEY=VALUE
      {"--set", "Type", "a.wav"},         // no '='
      {"--set", "=1", "a.wav"},           // no key
      {"--set", "NoSuchKey=1", "a.wav"},  // unknown key
      {"--set", "Path=a\nb", "a.wav"},    // line break
      {"--loud", "a.wav"},                // unknown option
      {"--set=Type=1", "a.wav"},          // not the documented form
      {"-x", "a.wav"},
      {""},  // an empty path would be made the current folder
      {"a.wav", ""},
      {"--", ""},
  };
  for (const auto& args : cases) {
    const CliParseResult r = ParseCliArguments(args);
    EXPECT_FALSE(r.arguments) << testing::PrintToString(args);
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(CliArgumentsTest, JobsIsTheWorkersSettingInItsPlaceAmongTheSets) {
  const CliParseResult r = ParseCliArguments({"--set", "Workers=2", "--jobs", "04", "a.wav", "--jobs", "0"});
  ASSERT_TRUE(r.arguments) << r.error;
  EXPECT_EQ(r.arguments->sets, (std::vector<std::pair<std::string, std::string>>{
                                   {"Workers", "2"}, {"Workers", "4"}, {"Workers", "0"}}));
  EXPECT_EQ(r.arguments->paths, (std::vector<std::string>{"a.wav"}));
  EXPECT_NE(CliHelpText().find("--jobs N"), std::string::npos);
}

TEST(CliArgumentsTest, JobsNeedsANumberFromZeroTo64) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"a.wav", "--jobs"},
                                             {"--jobs", "65", "a.wav"},
                                             {"--jobs", "-1", "a.wav"},
                                             {"--jobs", "x", "a.wav"},
                                             {"--jobs", "", "a.wav"},
                                             {"--jobs", "2x", "a.wav"},
                                             {"--jobs", "100", "a.wav"}}) {
    const CliParseResult r = ParseCliArguments(args);
    EXPECT_FALSE(r.arguments) << testing::PrintToString(args);
    EXPECT_NE(r.error.find("--jobs"), std::string::npos);
  }
  ASSERT_TRUE(ParseCliArguments({"--jobs", "64", "a.wav"}).arguments);
}

TEST(CliArgumentsTest, VersionNeedsNoPathAndIsListed) {
  const CliParseResult r = ParseCliArguments({"--version"});
  ASSERT_TRUE(r.arguments);
  EXPECT_TRUE(r.arguments->version);
  EXPECT_FALSE(r.arguments->help);
  EXPECT_NE(CliHelpText().find("  --version "), std::string::npos);
}

TEST(CliArgumentsTest, HelpNeedsNoPathAndListsEveryKeyWithItsDefault) {
  const CliParseResult r = ParseCliArguments({"--help"});
  ASSERT_TRUE(r.arguments);
  EXPECT_TRUE(r.arguments->help);
  const std::string help = CliHelpText();
  for (const SettingKey& key : SettingsReadOrder()) {
    std::string name = key.key;
    if (name.size() < 12) name.resize(12, ' ');
    EXPECT_NE(help.find("  " + name + " " + key.meaning + " [" + SettingDefaultText(key) + "]\n"),
              std::string::npos)
        << key.key;
  }
}

}  // namespace
}  // namespace tavrix
