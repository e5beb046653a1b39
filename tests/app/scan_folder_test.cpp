// The folder scan: accepted extensions, recursion, skipped entries.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>

#include "app/ScanFolder.h"
#include "engine/SourceFormats.h"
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

// A folder that cannot be opened is named with the reason; what can be read is still scanned.
TEST(ScanFolderTest, AFolderThatCannotBeReadIsNamedWithItsReason) {
  TempDir dir;
  WriteFile(dir / "a.wav", "x");
  WriteFile(dir / "sub", "a file where a folder was");
  std::vector<std::string> found, passedOver;
  const auto note = [&](const std::string& text) { passedOver.push_back(text); };
  ScanFolder(
      dir / "gone", true, [&](const std::string& path) { found.push_back(path); }, {}, note);
  ScanFolder(
      dir.path(), true, [&](const std::string& path) { found.push_back(path); }, {}, note);
  EXPECT_EQ(found, std::vector<std::string>{dir / "a.wav"});
  EXPECT_EQ(passedOver,
            std::vector<std::string>{"folder not read: No such file or directory (" + dir / "gone" + ")"});
}

TEST(ScanFolderTest, TakesOnlyAcceptedExtensionsWithoutRegardToCase) {
  TempDir dir;
  for (const char* name : {"a.mp3", "b.FLAC", "c.txt", "noext", "d.wav", "e.mp3 x", "f.Wv", ".hidden.ogg"})
    WriteFile(dir / name, "x");
  EXPECT_EQ(Sorted(Scan(dir.path(), false)),
            Sorted({dir / ".hidden.ogg", dir / "a.mp3", dir / "b.FLAC", dir / "d.wav", dir / "f.Wv"}));
}

// A killed run's staged results and temporaries, and a live run's, carry the private prefix: they
// are never taken as sources, nor is a private folder entered.
TEST(ScanFolderTest, ThePrivateNamesOfARunAreNeverSources) {
  TempDir dir;
  std::filesystem::create_directories(dir / ".tavrix-123-wavegain-Ab12Cd");
  for (const char* name : {".tavrix-123-0a1b2c3d4.wav", ".tavrix-99999-ffff00001.mp3",
                           ".tavrix-123-wavegain-Ab12Cd/x.wav", "song.tmp.wav", ".tavrix.wav"})
    WriteFile(dir / name, "x");
  EXPECT_EQ(Sorted(Scan(dir.path(), true)), Sorted({dir / "song.tmp.wav", dir / ".tavrix.wav"}));
}

TEST(ScanFolderTest, EveryListedExtensionIsTaken) {
  TempDir dir;
  for (std::string_view ext : kScanExtensions) WriteFile(dir / ("f." + std::string(ext)), "x");
  EXPECT_EQ(Scan(dir.path(), false).size(), kScanExtensions.size());
}

// The scan takes a file exactly when the worker has a route for its type: every type a row of the
// source table routes (in any case) is scanned, and every scanned type is routed, to a decoder or
// as a WAV.
TEST(ScanFolderTest, ScansExactlyTheTypesTheSourceTableRoutes) {
  TempDir dir;
  std::vector<std::string> expected;
  for (const SourceFormat& row : kSourceFormats)
    for (const char* ext : row.extensions) {
      if (ext == nullptr) continue;
      std::string upper = ext;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (const std::string& name : {"lower." + std::string(ext), "UPPER." + upper}) {
        if (std::find(expected.begin(), expected.end(), dir / name) != expected.end()) continue;
        WriteFile(dir / name, "x");
        expected.push_back(dir / name);
      }
    }
  for (const char* other : {"a.txt", "a.tmp", "a.mp", "a.wavx", "a."}) WriteFile(dir / other, "x");
  EXPECT_EQ(Sorted(Scan(dir.path(), false)), Sorted(expected));

  for (std::string_view ext : kScanExtensions) {
    EXPECT_TRUE(IsScanExtension(ext)) << ext;
    const SourceFormat* route = FindSourceFormat(ext, JobOptions{});
    ASSERT_NE(route, nullptr) << ext;
    EXPECT_TRUE(route->decoder || ext == "wav") << ext;
  }
}

TEST(ScanFolderTest, WithoutRecursionSubFoldersAreNotEntered) {
  TempDir dir;
  std::filesystem::create_directories(dir / "sub");
  WriteFile(dir / "top.mp3", "x");
  WriteFile(dir / "sub/inner.mp3", "x");
  WriteFile(dir / "sub.wav", "x");
  EXPECT_EQ(Sorted(Scan(dir.path(), false)), Sorted({dir / "top.mp3", dir / "sub.wav"}));
}

TEST(ScanFolderTest, WithRecursionSubFoldersAreVisitedDepthFirstWhereMetInNameOrder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "s1/deep");
  std::filesystem::create_directories(dir / "s2");
  WriteFile(dir / "top.mp3", "x");
  WriteFile(dir / "s1/z.mp3", "x");
  WriteFile(dir / "s1/deep/b.mp3", "x");
  WriteFile(dir / "s2/c.mp3", "x");
  WriteFile(dir / "a.mp3", "x");
  EXPECT_EQ(Scan(dir.path(), true),
            (std::vector<std::string>{dir / "a.mp3", dir / "s1/deep/b.mp3", dir / "s1/z.mp3",
                                      dir / "s2/c.mp3", dir / "top.mp3"}));
}

// An album converts in track order, whatever order the directory itself keeps: names compare as
// the original platform lists them (upper-cased UTF-16 units), not by bytes.
TEST(ScanFolderTest, FilesComeInTheOriginalPlatformsNameOrder) {
  TempDir dir;
  const std::vector<std::string> ordered = {"01 Intro.mp3", "02 song.mp3", "10 Coda.mp3", "a.mp3",
                                            "B.mp3",        "c.mp3",       "Z.mp3",       "_bonus.mp3",
                                            "ёлка.mp3",     "Яблоко.mp3",  "яма.mp3"};
  // Created in reverse, so the directory's own order is no help.
  for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) WriteFile(dir / *it, "x");
  std::vector<std::string> expected;
  for (const std::string& name : ordered) expected.push_back(dir / name);
  EXPECT_EQ(Scan(dir.path(), false), expected);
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

TEST(ScanFolderTest, OnlyRegularFilesAreTakenEvenUnderAnAcceptedName) {
  TempDir dir;
  WriteFile(dir / "real.wav", "x");
  ASSERT_EQ(mkfifo((dir / "pipe.wav").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir / "zero.mp3").c_str()), 0);
  std::filesystem::create_directories(dir / "folder.flac");
  EXPECT_EQ(Scan(dir.path(), false), std::vector<std::string>{dir / "real.wav"});
}

// 25 folders, each holding two links to the next: without remembering the folders entered, the
// walk would take 2^24 paths.
TEST(ScanFolderTest, AFolderReachedByManyLinksIsEnteredOnce) {
  TempDir dir;
  constexpr int kDepth = 25;
  for (int i = 0; i < kDepth; ++i) {
    const std::string folder = dir / ("f" + std::to_string(i));
    std::filesystem::create_directories(folder);
    WriteFile(folder + "/t" + std::to_string(i) + ".mp3", "x");
    if (i + 1 < kDepth) {
      const std::string next = dir / ("f" + std::to_string(i + 1));
      ASSERT_EQ(symlink(next.c_str(), (folder + "/a").c_str()), 0);
      ASSERT_EQ(symlink(next.c_str(), (folder + "/b").c_str()), 0);
    }
  }
  const std::vector<std::string> found = Scan(dir / "f0", true);
  EXPECT_EQ(found.size(), static_cast<std::size_t>(kDepth));
  for (int i = 0; i < kDepth; ++i) {
    const std::string name = "/t" + std::to_string(i) + ".mp3";
    EXPECT_EQ(
        std::count_if(found.begin(), found.end(), [&](const std::string& p) { return p.ends_with(name); }), 1)
        << name;
  }
}

// A name that cannot be examined is still handed on, so its job reports that it cannot be opened.
TEST(ScanFolderTest, AnAcceptedNameThatCannotBeExaminedIsStillTaken) {
  TempDir dir;
  ASSERT_EQ(symlink("loop.mp3", (dir / "loop.mp3").c_str()), 0);
  EXPECT_EQ(Scan(dir.path(), false), std::vector<std::string>{dir / "loop.mp3"});
}

// A folder whose path fits the system's limit, holding a file whose full path does not.
TEST(ScanFolderTest, AFileUnderAPathLongerThanTheSystemLimitIsStillTaken) {
  TempDir dir;
  std::string folder = dir.path();
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  const std::string part(200, 'd');
  while (folder.size() + part.size() + 1 < PATH_MAX - 10) {
    ASSERT_EQ(mkdirat(fd, part.c_str(), 0755), 0);
    const int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    ASSERT_GE(fd = next, 0);
    folder += "/" + part;
  }
  const std::string name = std::string(246, 'n') + ".mp3";
  const int file = openat(fd, name.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(file, 0);
  close(file);
  close(fd);
  ASSERT_GT(folder.size() + 1 + name.size(), static_cast<std::size_t>(PATH_MAX));
  EXPECT_EQ(Scan(folder, false), std::vector<std::string>{folder + "/" + name});
}

// A chain of folders whose deepest ones have paths longer than the system's limit: they are
// listed all the same, in name order, and each accepted file is handed on under its full path.
TEST(ScanFolderTest, FoldersDeeperThanTheSystemLimitAreScannedInNameOrder) {
  TempDir dir;
  const std::string part(200, 'd');
  int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  std::string folder = dir.path();
  std::vector<std::string> expected;
  for (int level = 0; folder.size() < 2 * PATH_MAX; ++level) {
    const std::string name = level == 0 ? "d" : part;
    ASSERT_EQ(mkdirat(fd, name.c_str(), 0755), 0);
    const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    ASSERT_GE(fd = next, 0);
    folder += "/" + name;
    // Each folder: two files created against name order, a skipped one, a link back to the top.
    for (const char* file : {"b.mp3", "A.flac", "c.txt"}) {
      const int f = openat(fd, file, O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(f, 0);
      close(f);
    }
    ASSERT_EQ(symlinkat(dir.path().c_str(), fd, "loop"), 0);
    expected.push_back(folder + "/A.flac");
    expected.push_back(folder + "/b.mp3");
  }
  close(fd);
  ASSERT_GT(folder.size(), static_cast<std::size_t>(PATH_MAX));
  EXPECT_EQ(Scan(dir.path(), true), expected);
  EXPECT_EQ(Scan(dir / "d", false), (std::vector<std::string>{expected[0], expected[1]}));
}
}  // namespace
}  // namespace tavrix
