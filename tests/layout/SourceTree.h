#pragma once
// The program's own source files as text, for the tests that read the code's shape.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavrix::test {

struct SourceFile {
  std::string path;  // relative to the source folder, e.g. "engine/ToolRows.cpp"
  std::string text;
};

// Every .cpp and .h file below the given folders of the source tree (only .h with `headersOnly`).
inline std::vector<SourceFile> SourceFiles(const std::vector<std::string>& folders,
                                           bool headersOnly = false) {
  namespace fs = std::filesystem;
  const fs::path root = TAVRIX_SOURCE_DIR;
  std::vector<SourceFile> files;
  for (const std::string& folder : folders)
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && (headersOnly || ext != ".cpp"))) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      files.push_back({fs::relative(entry.path(), root).string(), text.str()});
    }
  return files;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace tavrix::test
