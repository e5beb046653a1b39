// Collaborators arrive by reference when their user is built: no setter keeps a collaborator's
// address, and no class member pointer starts out null to be checked before each use.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/layout/SourceTree.h"

namespace {

// The view's widgets are Qt's to own (a parent deletes its children), so ui/ keeps raw pointers
// to them: there only the setter shape is looked for.
const char* const kFolders[] = {"platform", "framework", "engine", "tags", "aac",     "tools",
                                "panel",    "app",       "cli",    "ui",   "adapters"};

struct Shape {
  const char* name;
  const char* pattern;
  bool inView;  // also looked for in ui/
};

const Shape kShapes[] = {
    {.name = "a setter keeping a collaborator's address",
     .pattern = R"((Use|Set|Attach)\w*\(\s*(const\s+)?[\w:<>]+\s*&\s*\w+\s*\)\s*\{\s*\w+_\s*=\s*&)",
     .inView = true},
    {.name = "a class member pointer that starts out null",
     .pattern = R"(\n\s*(const\s+)?[\w:<>]+\s*\*\s*\w+_\s*(=\s*nullptr|\{\s*(nullptr)?\s*\})\s*;)",
     .inView = false},
};

// Every text of a header matching `pattern`, as "file: text" (classes are declared in headers).
std::vector<std::string> Matches(const std::regex& pattern, bool inView) {
  std::vector<std::string> folders;
  for (const char* folder : kFolders)
    if (inView || std::string(folder) != "ui") folders.emplace_back(folder);
  std::vector<std::string> found;
  for (const tavrix::test::SourceFile& file : tavrix::test::SourceFiles(folders, true))
    for (auto it = std::sregex_iterator(file.text.begin(), file.text.end(), pattern);
         it != std::sregex_iterator(); ++it)
      found.push_back(file.path + ": " + it->str());
  return found;
}

TEST(CollaboratorsByReference, NoCollaboratorArrivesThroughANullableSetter) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    EXPECT_EQ(Matches(std::regex(shape.pattern), shape.inView), std::vector<std::string>{});
  }
}

// The patterns find the shapes they name, so an empty answer above means something.
TEST(CollaboratorsByReference, ThePatternsFindTheOldShapes) {
  const struct {
    const char* text;
    std::size_t shape;
  } kCases[] = {
      {"  void UseResultClaims(ResultPathClaims& claims) { resultClaims_ = &claims; }", 0},
      {"  void SetSteps(const ConversionSteps& steps) { steps_ = &steps; }", 0},
      {"\n  ResultPathClaims* resultClaims_ = nullptr;", 1},
      {"\n  const Registry* registry_{};", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(std::regex_search(std::string(c.text), std::regex(kShapes[c.shape].pattern)));
  }
}

}  // namespace
