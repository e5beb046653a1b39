// The program's own files at the names tools write, and the read-only check before a replace.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/ToolOutputFiles.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(ToolOutputFiles, WhatStandsAtTheNameGoesAndAnEmptyFileOfOurOwnTakesItsPlace) {
  struct Case {
    const char* name;
    void (*plant)(const TempDir& dir);
  };
  const Case cases[] = {
      {"nothing", [](const TempDir&) {}},
      {"an old file", [](const TempDir& dir) { WriteFile(dir / "s.tmp.wav", "old"); }},
      {"a link to a precious file",
       [](const TempDir& dir) { std::filesystem::create_symlink(dir / "precious", dir / "s.tmp.wav"); }},
      {"a dangling link",
       [](const TempDir& dir) { std::filesystem::create_symlink(dir / "nowhere", dir / "s.tmp.wav"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / "precious", "keep me");
    c.plant(dir);
    ASSERT_TRUE(CreateToolOutputFile(dir / "s.tmp.wav"));
    struct stat st;
    ASSERT_EQ(lstat((dir / "s.tmp.wav").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(ReadFile(dir / "precious"), "keep me");
    EXPECT_FALSE(test::Exists(dir / "nowhere"));
  }
}

TEST(ToolOutputFiles, AFolderOrAReadOnlyFileAtTheNameIsLeftAndRefused) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder.tmp.wav");
  EXPECT_FALSE(CreateToolOutputFile(dir / "folder.tmp.wav"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.tmp.wav"));
  WriteFile(dir / "locked.tmp.wav", "locked");
  chmod((dir / "locked.tmp.wav").c_str(), 0444);
  EXPECT_FALSE(CreateToolOutputFile(dir / "locked.tmp.wav"));
  EXPECT_EQ(ReadFile(dir / "locked.tmp.wav"), "locked");
}

TEST(ToolOutputFiles, ReadOnlyMeansNoWriteBitOrNoWriteAccess) {
  TempDir dir;
  WriteFile(dir / "rw", "x");
  WriteFile(dir / "ro", "x");
  chmod((dir / "ro").c_str(), 0444);
  std::filesystem::create_symlink(dir / "ro", dir / "link-to-ro");
  EXPECT_FALSE(IsReadOnlyFile(dir / "rw"));
  EXPECT_TRUE(IsReadOnlyFile(dir / "ro"));
  EXPECT_TRUE(IsReadOnlyFile(dir / "link-to-ro"));
  EXPECT_FALSE(IsReadOnlyFile(dir / "missing"));
}

}  // namespace
}  // namespace tavrix
