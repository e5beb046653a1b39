// One run per working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/RunLock.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::TempDir;

TEST(RunLock, ASecondRunInTheSameFolderIsRefusedUntilTheFirstHasEnded) {
  TempDir dir, other;
  std::optional<RunLock> first(std::in_place);
  ASSERT_TRUE(first->Acquire(dir.path()));
  RunLock second;
  EXPECT_FALSE(second.Acquire(dir.path()));
  RunLock elsewhere;
  EXPECT_TRUE(elsewhere.Acquire(other.path()));
  first.reset();
  EXPECT_TRUE(second.Acquire(dir.path()));
}

TEST(RunLock, TheLockFileGoesWithTheRunAndAnOlderFileOfThatNameIsTakenOver) {
  TempDir dir;
  test::WriteFile(dir / kRunLockFile, "");  // left by a run that was killed
  {
    RunLock lock;
    ASSERT_TRUE(lock.Acquire(dir.path()));
    EXPECT_TRUE(test::Exists(dir / kRunLockFile));
  }
  EXPECT_EQ(test::ListFolder(dir.path()), std::vector<std::string>{});
}

TEST(RunLock, ALinkLeftInPlaceOfTheLockFileIsNotFollowed) {
  TempDir dir;
  test::WriteFile(dir / "precious", "keep me");
  std::filesystem::create_symlink(dir / "precious", dir / kRunLockFile);
  RunLock lock;
  EXPECT_TRUE(lock.Acquire(dir.path()));
  EXPECT_EQ(test::ReadFile(dir / "precious"), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / kRunLockFile));
}

TEST(RunLock, AFolderThatCannotHoldTheLockFileRefuses) {
  TempDir dir;
  RunLock lock;
  EXPECT_FALSE(lock.Acquire(dir / "missing"));
}

}  // namespace
}  // namespace tavrix
