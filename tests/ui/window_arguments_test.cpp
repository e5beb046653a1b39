// The window's command line: paths made absolute in the order given, --help and --version, and
// what it refuses.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "ui/WindowArguments.h"

namespace tavrix {
namespace {

TEST(WindowArgumentsTest, PathsAreMadeAbsoluteInTheOrderGiven) {
  test::TempDir dir;
  test::CurrentDirGuard cwd(dir.path());
  const WindowParseResult r = ParseWindowArguments({"b.wav", "/music/a.flac", "--", "--odd.wav", "-"});
  ASSERT_TRUE(r.arguments) << r.error;
  EXPECT_EQ(r.arguments->paths,
            (std::vector<std::string>{dir / "b.wav", "/music/a.flac", dir / "--odd.wav", dir / "-"}));
  EXPECT_FALSE(r.arguments->help);
  EXPECT_FALSE(r.arguments->version);
  ASSERT_TRUE(ParseWindowArguments({}).arguments);
  EXPECT_TRUE(ParseWindowArguments({}).arguments->paths.empty());
}

TEST(WindowArgumentsTest, HelpAndVersionAreAnsweredAndOtherOptionsRefused) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    bool help;
    bool version;
  };
  const Case cases[] = {
      {{"--help"}, true, true, false},      {{"-h"}, true, true, false},
      {{"--version"}, true, false, true},   {{"a.wav", "--help"}, true, true, false},
      {{"--verbose"}, false, false, false}, {{""}, false, false, false},
  };
  for (const Case& c : cases) {
    const WindowParseResult r = ParseWindowArguments(c.args);
    ASSERT_EQ(r.arguments.has_value(), c.ok) << testing::PrintToString(c.args);
    if (!c.ok) {
      EXPECT_FALSE(r.error.empty());
      continue;
    }
    EXPECT_EQ(r.arguments->help, c.help) << testing::PrintToString(c.args);
    EXPECT_EQ(r.arguments->version, c.version) << testing::PrintToString(c.args);
  }
  EXPECT_TRUE(WindowHelpText().starts_with(WindowUsageLine() + "\n"));
  EXPECT_NE(WindowHelpText().find("--version"), std::string::npos);
}

}  // namespace
}  // namespace tavrix
