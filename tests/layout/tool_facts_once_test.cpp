// The AAC encoder numbers stand once, in the tool rows: no other file of the core compares or
// shifts a job's or the settings' encoder number by a number of its own.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/layout/SourceTree.h"

namespace {

const char* const kCoreFolders[] = {"platform", "framework", "engine", "tags", "tools",
                                    "aac",      "panel",     "app",    "cli",  "ui"};

// "file:line: text" of every line of the core matching `pattern`.
std::vector<std::string> LinesMatching(const std::regex& pattern) {
  std::vector<std::string> found;
  for (const tavrix::test::SourceFile& file :
       tavrix::test::SourceFiles({std::begin(kCoreFolders), std::end(kCoreFolders)})) {
    const std::vector<std::string> lines = tavrix::test::LinesOf(file.text);
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (std::regex_search(lines[i], pattern))
        found.push_back(file.path + ":" + std::to_string(i + 1) + ": " + lines[i]);
  }
  return found;
}

TEST(ToolFactsOnce, NoEncoderNumberIsWrittenOutsideTheToolRows) {
  const std::string number = R"((aacEncoderId|AACProfile|encoderIndex)\b)";
  const std::string op = R"(\s*([-+]|[<>]=?|[=!]=)\s*)";
  const std::regex written(number + op + R"([0-9]+\b|\b[0-9]+)" + op + number);
  EXPECT_EQ(LinesMatching(written), std::vector<std::string>{});
}

}  // namespace
