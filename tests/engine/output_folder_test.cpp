// The output folder of a job, made with its parents when it is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "engine/OutputFolder.h"
#include "engine/ResultCodes.h"
#include "tests/support/StdCapture.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::TempDir;

TEST(OutputFolderTest, AMissingFolderIsMadeWithItsParentsAndAnExistingOneIsLeftAlone) {
  TempDir dir;
  std::filesystem::create_directory(dir / "there");
  test::WriteFile(dir / "there/kept.txt", "kept");
  struct Case {
    // The result's path without its ending; the part before the last slash is the folder to make.
    std::string targetBase;
    std::string folder;  // that exists afterwards
  };
  // These cover a folder already there, two missing levels, a doubled separator and a bare name,
  // which needs no folder made.
  const Case cases[] = {
      {dir / "there/song", dir / "there"},
      {dir / "one/two/song", dir / "one/two"},
      {dir / "a//b/song", dir / "a/b"},
      {"song", "."},  // no folder part: the current one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetBase);
    EXPECT_EQ(MakeOutputFolder(c.targetBase), kOk);
    EXPECT_TRUE(std::filesystem::is_directory(c.folder));
  }
  EXPECT_EQ(test::ReadFile(dir / "there/kept.txt"), "kept");
}

TEST(OutputFolderTest, AFolderThatCannotBeMadeIsNamedAndChangesNothing) {
  TempDir dir;
  test::WriteFile(dir / "file", "a file where a folder should be");
  // The wanted folder is a file, its parent is a file, or it lies in /proc, where no folder can be
  // made even with full rights.
  for (const std::string& folder : {dir / "file", dir / "file/sub", std::string("/proc/tavrix-none")}) {
    SCOPED_TRACE(folder);
    test::StdCapture err(2);
    EXPECT_EQ(MakeOutputFolder(folder + "/song"), kOutputFolderNotMade);
    // The message names the folder that was asked for, "file/sub" in the second case, and not the
    // parent that stood in the way.
    EXPECT_NE(err.Release().find("cannot create the output folder " + folder + ": "), std::string::npos);
  }
  EXPECT_EQ(test::ReadFile(dir / "file"), "a file where a folder should be");
  // Nothing else may be left behind, such as a half-made chain of parents.
  EXPECT_EQ(test::ListFolder(dir.path()), std::vector<std::string>{"file"});
}

// Several workers whose first jobs share a new folder make it together without a failure.
TEST(OutputFolderTest, WorkersMakingOneFolderAtOnceAllSucceed) {
  TempDir dir;
  // Starting at -1 makes a missing answer visible. Each thread writes only its own element, so no
  // lock is needed.
  std::vector<int> results(8, -1);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < results.size(); ++i)
    threads.emplace_back([&, i] { results[i] = MakeOutputFolder(dir / "x/y/z/song"); });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(results, std::vector<int>(8, kOk));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "x/y/z"));
}

}  // namespace
}  // namespace tavrix
