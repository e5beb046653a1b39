// The facts about the kinds of source stand once, in the source table: no other file of the core
// reads the MP4 decoder setting of a job or lists the types that only the routing knows of.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "tests/layout/SourceTree.h"

namespace {

// The folders whose files route, decode, check or scan sources (the tag and adapter libraries
// keep their own per-type tables of what reads or serves a type).
const char* const kCoreFolders[] = {"platform", "framework", "engine", "tools", "aac",
                                    "panel",    "app",       "cli",    "ui"};

// Every file of the core whose text matches `pattern`, relative to the source folder.
std::set<std::string> FilesMatching(const std::regex& pattern) {
  std::set<std::string> found;
  for (const tavrix::test::SourceFile& file :
       tavrix::test::SourceFiles({std::begin(kCoreFolders), std::end(kCoreFolders)}))
    if (std::regex_search(file.text, pattern)) found.insert(file.path);
  return found;
}

TEST(SourceRulesOnce, TheMp4DecoderSettingOfAJobIsReadByTheSourceTableAlone) {
  // The record's field, where the window fills it, and the one condition that reads it.
  const std::set<std::string> expected = {"engine/JobRecord.h", "app/BuildJob.cpp",
                                          "engine/SourceFormats.cpp"};
  EXPECT_EQ(FilesMatching(std::regex(R"(\bmp4Decoder\b)")), expected);
}

TEST(SourceRulesOnce, TheTypesOnlyTheRoutingKnowsAreListedInTheSourceTableAlone) {
  for (const char* type : {"aif", "ac3", "avi", "vob", "mpa", "dts"}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(FilesMatching(std::regex("\"" + std::string(type) + "\"")),
              std::set<std::string>{"engine/SourceFormats.h"});
  }
}

}  // namespace
