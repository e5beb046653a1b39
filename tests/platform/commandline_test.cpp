/*
 * Checks Quoted and SplitCommandLine against each other and against fixed text. The round trip
 * suite sends each value through Quoted and then SplitCommandLine, which holds only while the two
 * agree on quotes and backslashes. The direct Quoted tests and the table of SplitCase lines then
 * pin each side to literal text, so a mistake made alike in both would still show.
 */
#include "platform/CommandLine.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace tavrix {
namespace {

using Args = std::vector<std::string>;

class QuotedRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(QuotedRoundTrip, GivesBackExactlyOneArgument) {
  const std::string& value = GetParam();
  EXPECT_EQ(SplitCommandLine(Quoted(value)), Args{value});
  // The value stands twice in a row between other arguments, so a quote left open would swallow a
  // neighbour. The tab before -x must separate as a blank does.
  EXPECT_EQ(SplitCommandLine("tool -o " + Quoted(value) + " " + Quoted(value) + "\t-x"),
            (Args{"tool", "-o", value, value, "-x"}));
}

INSTANTIATE_TEST_SUITE_P(Values, QuotedRoundTrip,
                         ::testing::Values("", "plain", "with blank", "  lead and trail  ", "\"", "\"\"",
                                           "a\"b", "\"quoted\"", "\\", "\\\\", "\\\\\\", "trail\\",
                                           "trail\\\\", "/music/Моя папка/a b.mp3", "back\\\"quote", "\\\\\"",
                                           "\\\"\\", "mid\\dle\\\\path", "tab\there", "new\nline", "it's",
                                           "50%", "a \" b \\\" c \\\\\" d\\"));

TEST(Quoted, LeavesOrdinaryValuesAsTheTemplateWouldWriteThem) {
  EXPECT_EQ(Quoted("/music/a b.mp3"), "\"/music/a b.mp3\"");
  EXPECT_EQ(Quoted(""), "\"\"");
  EXPECT_EQ(Quoted("mid\\dle"), "\"mid\\dle\"");
}

TEST(Quoted, EscapesQuotesAndTrailingBackslashes) {
  EXPECT_EQ(Quoted("a\"b"), "\"a\\\"b\"");
  // Backslashes are doubled only in front of a quote: the one backslash becomes two, and a third
  // escapes the quote.
  EXPECT_EQ(Quoted("a\\\"b"), "\"a\\\\\\\"b\"");
  // The closing quote counts as a quote that follows, so a trailing backslash is doubled too;
  // single, it would turn the closing quote into text.
  EXPECT_EQ(Quoted("dir\\"), "\"dir\\\\\"");
}

struct SplitCase {
  const char* line;
  Args args;
};

class SplitRules : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitRules, FollowTheWindowsRules) {
  EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().args);
}

// An even run of backslashes before a quote halves and the quote opens or closes; an odd run
// halves and the quote is text. Three give one backslash and a literal quote, four give two
// backslashes and an opening quote. Two quotes in a row are one literal quote inside quotes, but
// nothing outside them.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitRules,
    ::testing::Values(SplitCase{"", {}}, SplitCase{" \t ", {}}, SplitCase{"lame", {"lame"}},
                      SplitCase{"  a   b\tc  ", {"a", "b", "c"}},
                      SplitCase{"\"a b c\" d e", {"a b c", "d", "e"}},
                      SplitCase{"\"ab\\\"c\" \"\\\\\" d", {"ab\"c", "\\", "d"}},
                      SplitCase{"a\\\\\\b d\"e f\"g h", {"a\\\\\\b", "de fg", "h"}},
                      SplitCase{"a\\\\\\\"b c d", {"a\\\"b", "c", "d"}},
                      SplitCase{"a\\\\\\\\\"b c\" d e", {"a\\\\b c", "d", "e"}}, SplitCase{"\"\"", {""}},
                      SplitCase{"a \"\" b", {"a", "", "b"}}, SplitCase{"a\"\"b", {"ab"}},
                      SplitCase{"\"a\"\"b\"", {"a\"b"}}, SplitCase{"\"open ended", {"open ended"}},
                      SplitCase{"trail\\", {"trail\\"}}, SplitCase{"x \"new\nline\"", {"x", "new\nline"}}));

}  // namespace
}  // namespace tavrix
