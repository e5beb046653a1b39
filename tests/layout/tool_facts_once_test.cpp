// The AAC encoder numbers stand once, in the tool rows: no other file of the core compares or
// shifts a job's or the settings' encoder number by a number of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kCoreFolders[] = {"platform", "framework", "engine", "tags", "tools",
                                    "aac",      "panel",     "app",    "cli",  "ui"};

// "file:line: text" of every line of the core matching `pattern`.
std::vector<std::string> LinesMatching(const std::regex& pattern) {
  const fs::path root = TAVRIX_SOURCE_DIR;
  std::vector<std::string> found;
  for (const char* folder : kCoreFolders)
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line)
        if (std::regex_search(text, pattern))
          found.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(line) + ": " +
                          text);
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
