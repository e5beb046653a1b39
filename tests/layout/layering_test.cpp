// The libraries depend one way: a file includes only its own folder and the folders below it, and
// only ui/ includes Qt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
  const char* folder;
  std::set<std::string> mayInclude;  // besides itself
};

const std::vector<Layer> kLayers = {
    {"platform", {}},
    {"framework", {"platform"}},
    {"engine", {"platform"}},
    {"tags", {"engine", "platform"}},
    {"aac", {"tags", "engine", "platform"}},
    {"tools", {"aac", "tags", "engine", "platform"}},
    {"panel", {"engine", "framework", "platform"}},
    {"app", {"panel", "tools", "aac", "tags", "engine", "framework", "platform"}},
    {"cli", {"app", "panel", "tools", "aac", "tags", "engine", "framework", "platform"}},
    {"ui", {"app", "panel", "tools", "aac", "tags", "engine", "framework", "platform"}},
    {"adapters", {"platform"}},
};

const std::set<std::string> kSourceFolders = {"platform", "framework", "engine", "tags",    "aac", "tools",
                                              "panel",    "app",       "cli",    "adapters", "ui"};

struct Include {
  std::string file;
  int line;
  std::string target;
};

std::vector<Include> QuotedIncludes(const fs::path& path, const fs::path& root) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  std::vector<Include> found;
  std::ifstream in(path);
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    std::smatch match;
    if (std::regex_search(text, match, kInclude))
      found.push_back({fs::relative(path, root).string(), line, match[1].str()});
  }
  return found;
}

std::vector<Include> IncludesUnder(const std::string& folder) {
  const fs::path root = TAVRIX_SOURCE_DIR;
  std::vector<Include> all;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const std::vector<Include> found = QuotedIncludes(entry.path(), root);
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

std::string FirstFolder(const std::string& target) {
  const std::size_t slash = target.find('/');
  return slash == std::string::npos ? std::string() : target.substr(0, slash);
}

TEST(LayeringTest, EveryLibraryIncludesOnlyItselfAndTheLibrariesBelowIt) {
  for (const Layer& layer : kLayers) {
    SCOPED_TRACE(layer.folder);
    const std::vector<Include> includes = IncludesUnder(layer.folder);
    EXPECT_FALSE(includes.empty());
    for (const Include& include : includes) {
      const std::string target = FirstFolder(include.target);
      if (!kSourceFolders.contains(target) || target == layer.folder) continue;
      EXPECT_TRUE(layer.mayInclude.contains(target))
          << include.file << ":" << include.line << " includes " << include.target;
    }
  }
}

TEST(LayeringTest, OnlyTheViewIncludesQt) {
  static const std::regex kQt(R"(^Q[A-Za-z]+$|^Qt[A-Za-z]*/)");
  for (const Layer& layer : kLayers) {
    if (std::string(layer.folder) == "ui") continue;
    for (const Include& include : IncludesUnder(layer.folder))
      EXPECT_FALSE(std::regex_search(include.target, kQt))
          << include.file << ":" << include.line << " includes " << include.target;
  }
}

}  // namespace
