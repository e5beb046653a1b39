// The folder scan: accepted extensions, recursion, skipped entries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/ScanFolder.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::TempDir;
using test::WriteFile;

std::vector<std::string> Scan(const std::string& folder, bool recurse) {
  std::vector<std::string> found;
  ScanFolder(folder, recurse, [&](const std::string& path) { found.push_back(path); });
  return found;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(ScanFolderTest, TakesOnlyAcceptedExtensionsWithoutRegardToCase) {
  TempDir dir;
  for (const char* name : {"a.mp3", "b.FLAC", "c.txt", "noext", "d.wav", "e.mp3 x", "f.Wv", ".hidden.ogg"})
    WriteFile(dir / name, "x");
  EXPECT_EQ(Sorted(Scan(dir.path(), false)),
            Sorted({dir / ".hidden.ogg", dir / "a.mp3", dir / "b.FLAC", dir / "d.wav", dir / "f.Wv"}));
}

TEST(ScanFolderTest, EveryListedExtensionIsTaken) {
  TempDir dir;
  for (std::string_view ext : kScanExtensions) WriteFile(dir / ("f." + std::string(ext)), "x");
  EXPECT_EQ(Scan(dir.path(), false).size(), kScanExtensions.size());
}

TEST(ScanFolderTest, WithoutRecursionSubFoldersAreNotEntered) {
  TempDir dir;
  std::filesystem::create_directories(dir / "sub");
  WriteFile(dir / "top.mp3", "x");
  WriteFile(dir / "sub/inner.mp3", "x");
  WriteFile(dir / "sub.wav", "x");
  EXPECT_EQ(Sorted(Scan(dir.path(), false)), Sorted({dir / "top.mp3", dir / "sub.wav"}));
}

TEST(ScanFolderTest, WithRecursionSubFoldersAreVisitedDepthFirstWhereMet) {
  TempDir dir;
  std::filesystem::create_directories(dir / "s1/deep");
  std::filesystem::create_directories(dir / "s2");
  WriteFile(dir / "top.mp3", "x");
  WriteFile(dir / "s1/a.mp3", "x");
  WriteFile(dir / "s1/deep/b.mp3", "x");
  WriteFile(dir / "s2/c.mp3", "x");
  const std::vector<std::string> found = Scan(dir.path(), true);
  ASSERT_EQ(Sorted(found),
            Sorted({dir / "top.mp3", dir / "s1/a.mp3", dir / "s1/deep/b.mp3", dir / "s2/c.mp3"}));

  // The files of one folder (sub-folders included) come together, before or after the others,
  // following the order in which the file system lists the entries.
  auto position = [&](const std::string& p) {
    return std::find(found.begin(), found.end(), p) - found.begin();
  };
  const auto s1First = std::min(position(dir / "s1/a.mp3"), position(dir / "s1/deep/b.mp3"));
  const auto s1Last = std::max(position(dir / "s1/a.mp3"), position(dir / "s1/deep/b.mp3"));
  EXPECT_EQ(s1Last - s1First, 1);
  for (const std::string& other : {dir / "top.mp3", dir / "s2/c.mp3"})
    EXPECT_TRUE(position(other) < s1First || position(other) > s1Last);

  // Each folder's own order is that of the listing.
  std::vector<std::string> listed;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    listed.push_back(entry.path().filename().string());
  std::vector<std::string> expected;
  for (const std::string& name : listed) {
    if (name == "top.mp3") expected.push_back(dir / "top.mp3");
    if (name == "s2") expected.push_back(dir / "s2/c.mp3");
    if (name == "s1") {
      std::vector<std::string> inner;
      for (const auto& entry : std::filesystem::directory_iterator(dir / "s1"))
        inner.push_back(entry.path().filename().string());
      for (const std::string& n : inner)
        expected.push_back(n == "deep" ? dir / "s1/deep/b.mp3" : dir / "s1/a.mp3");
    }
  }
  EXPECT_EQ(found, expected);
}

TEST(ScanFolderTest, MissingFolderYieldsNothing) {
  TempDir dir;
  EXPECT_TRUE(Scan(dir / "missing", true).empty());
}

TEST(ScanFolderTest, BrokenLinkIsSkippedAndLinkedFileTaken) {
  TempDir dir;
  WriteFile(dir / "real.mp3", "x");
  ASSERT_EQ(symlink((dir / "gone.mp3").c_str(), (dir / "broken.mp3").c_str()), 0);
  ASSERT_EQ(symlink((dir / "real.mp3").c_str(), (dir / "link.mp3").c_str()), 0);
  EXPECT_EQ(Sorted(Scan(dir.path(), false)), Sorted({dir / "link.mp3", dir / "real.mp3"}));
}

TEST(ScanFolderTest, LinkBackToAnAncestorIsNotScannedForEver) {
  TempDir dir;
  std::filesystem::create_directories(dir / "sub");
  WriteFile(dir / "sub/a.mp3", "x");
  ASSERT_EQ(symlink(dir.path().c_str(), (dir / "sub/loop").c_str()), 0);
  EXPECT_EQ(Scan(dir.path(), true), std::vector<std::string>{dir / "sub/a.mp3"});
}

}  // namespace
}  // namespace tavrix
