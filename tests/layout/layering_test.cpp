// The libraries depend one way: a file includes only its own folder and the folders below it, and
// only ui/ includes Qt.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/layout/SourceTree.h"

namespace {

// One row of the rule table. The test does not follow permissions from row to row, so mayInclude
// has to spell out each permitted folder: tags names platform itself, although engine already
// allows it.
struct Layer {
  const char* folder;
  std::set<std::string> mayInclude;  // besides itself
};

// Both tests walk this table, so a folder without a row is not scanned at all. The order of the
// rows does not matter; only the sets decide.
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

// Include targets whose first folder is not in this set are skipped, which is how standard and
// third-party headers pass. A new library needs an entry here as well as a row in kLayers, or
// includes of it go unchecked.
const std::set<std::string> kSourceFolders = {"platform", "framework", "engine", "tags",     "aac", "tools",
                                              "panel",    "app",       "cli",    "adapters", "ui"};

struct Include {
  std::string file;
  int line;
  std::string target;
};

std::vector<Include> IncludesUnder(const std::string& folder) {
  // Anchored at the line start, so an include behind // is not counted. Group 1 is the path
  // without its quotes or angle brackets.
  static const std::regex kInclude(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  std::vector<Include> all;
  for (const tavrix::test::SourceFile& file : tavrix::test::SourceFiles({folder})) {
    const std::vector<std::string> lines = tavrix::test::LinesOf(file.text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::smatch match;
      if (std::regex_search(lines[i], match, kInclude))
        all.push_back({file.path, static_cast<int>(i + 1), match[1].str()});
    }
  }
  return all;
}

// "engine/JobRecord.h" gives "engine". A target without a slash, such as "string", gives an empty
// name, which is no source folder and is therefore skipped.
std::string FirstFolder(const std::string& target) {
  const std::size_t slash = target.find('/');
  return slash == std::string::npos ? std::string() : target.substr(0, slash);
}

TEST(LayeringTest, EveryLibraryIncludesOnlyItselfAndTheLibrariesBelowIt) {
  for (const Layer& layer : kLayers) {
    SCOPED_TRACE(layer.folder);
    const std::vector<Include> includes = IncludesUnder(layer.folder);
    // Without this check a renamed or empty folder would pass, as the loop below would have
    // nothing to test.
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
  // The first form matches a bare class header such as QString, the second a module path such as
  // QtWidgets/QLabel.
  static const std::regex kQt(R"(^Q[A-Za-z]+$|^Qt[A-Za-z]*/)");
  for (const Layer& layer : kLayers) {
    // The conversion makes this a comparison of text; two const char pointers would compare by
    // address.
    if (std::string(layer.folder) == "ui") continue;
    for (const Include& include : IncludesUnder(layer.folder))
      EXPECT_FALSE(std::regex_search(include.target, kQt))
          << include.file << ":" << include.line << " includes " << include.target;
  }
}

}  // namespace
