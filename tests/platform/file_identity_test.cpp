// Telling files apart by path, folder and name, and inode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/FileIdentity.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

// The expected results follow from the text of the path. A parent step at the root stays at the
// root, and names that merely begin with dots, such as "..x" or "...", are ordinary names.
TEST(FileIdentityTest, LexicallyNormalRemovesDotsAndEmptyParts) {
  const struct {
    const char* path;
    const char* normal;
  } kCases[] = {
      {"/a/b.wav", "/a/b.wav"},
      {"/a//b.wav", "/a/b.wav"},
      {"/a/./b.wav", "/a/b.wav"},
      {"/a/x/../b.wav", "/a/b.wav"},
      {"/a/b/", "/a/b"},
      {"/a/b/.", "/a/b"},
      {"/a/b/..", "/a"},
      {"/../a", "/a"},
      {"/", "/"},
      {"/.hidden/..x/b.wav", "/.hidden/..x/b.wav"},
      {"/a/...", "/a/..."},
  };
  for (const auto& c : kCases) EXPECT_EQ(LexicallyNormal(c.path), c.normal) << c.path;
  // Relative paths are put under the current folder before the dots are removed, so the expected
  // text has to be built at run time.
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(LexicallyNormal("b.wav"), here + "/b.wav");
  EXPECT_EQ(LexicallyNormal("./x/../b.wav"), here + "/b.wav");
}

TEST(FileIdentityTest, TheSameFileByPathByFolderAndNameAndByInode) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "out");
  test::WriteFile(dir / "out/a.flac", "x");
  // The link makes out/ and link/ two spellings of one folder, which the text of the paths alone
  // cannot tell.
  std::filesystem::create_directory_symlink(dir / "out", dir / "link");
  // A hard link has a different name in the same folder, so only the inode shows that hard.flac
  // and a.flac are one file.
  ASSERT_EQ(link((dir / "out/a.flac").c_str(), (dir / "out/hard.flac").c_str()), 0);
  // Rows with missing files have no inode to compare. For link/lib/cd the existing part of the
  // path has to be resolved through the link and the folders still to be made added behind it.
  const struct {
    const char* name;
    const char* a;
    const char* b;
    bool same;
  } kCases[] = {
      {"one path two spellings", "out/a.flac", "out/./a.flac", true},
      {"through a linked folder", "out/a.flac", "link/a.flac", true},
      {"a missing file through a linked folder", "out/new.flac", "link/new.flac", true},
      {"below folders still to be made, through a link", "link/lib/cd/a.flac", "out/lib/cd/a.flac", true},
      {"two names of one file", "out/a.flac", "out/hard.flac", true},
      {"a missing folder, the same path", "gone/a.flac", "gone/./a.flac", true},
      {"different files", "out/a.flac", "out/new.flac", false},
      {"a missing folder, another name", "gone/a.flac", "gone/b.flac", false},
  };
  for (const auto& c : kCases) {
    const FileIdentity a = IdentifyFile(dir / c.a);
    const FileIdentity b = IdentifyFile(dir / c.b);
    EXPECT_EQ(SameIdentity(a, b), c.same) << c.name;
    // Identities that are the same share at least one key.
    if (c.same) {
      // One matching key is enough, as different rows match for different reasons. The inode key
      // must be present before it is compared, since two missing files both lack one and would
      // otherwise seem equal.
      const bool sharesKey = PathKey(a) == PathKey(b) || CanonicalKey(a) == CanonicalKey(b) ||
                             (InodeKey(a) && InodeKey(a) == InodeKey(b));
      EXPECT_TRUE(sharesKey) << c.name;
    }
  }
}

}  // namespace
}  // namespace tavrix
