/*
 * Runs the file helpers on real files in temporary folders: replacing, moving, copying, linking,
 * writing, creating, deleting and asking about them. Most tests set up files with known content,
 * make the call, then read the content back and list the folder, where a leftover temporary name
 * would show. The failure cases check that the target still holds its previous content. Each test
 * makes its own TempDir, so none depends on what another left behind.
 */
#include "platform/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include "gtest/gtest.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::Exists;
using test::ListFolder;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

using Names = std::vector<std::string>;

// lstat looks at the name itself, where stat would follow the link and describe its target. A
// missing path gives false.
bool IsSymlink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST(Files, ReplaceFileRenamesOverTheTarget) {
  TempDir dir;
  WriteFile(dir / "new", "new content");
  // The old content is longer than the new, so bytes written over it without cutting the file
  // would leave a tail and fail the comparison.
  WriteFile(dir / "old", "old content, longer");
  ASSERT_TRUE(ReplaceFile(dir / "new", dir / "old"));
  EXPECT_EQ(ReadFile(dir / "old"), "new content");
  EXPECT_EQ(ListFolder(dir.path()), Names{"old"});
}

TEST(Files, MoveFileOverReplacesAndRemovesTheSource) {
  TempDir dir;
  WriteFile(dir / "a.tmp.wav", "decoded");
  WriteFile(dir / "a.wav", "previous");
  ASSERT_TRUE(MoveFileOver(dir / "a.tmp.wav", dir / "a.wav"));
  EXPECT_EQ(ReadFile(dir / "a.wav"), "decoded");
  EXPECT_EQ(ListFolder(dir.path()), Names{"a.wav"});
}

TEST(Files, FailedMoveLeavesTheTargetWhole) {
  TempDir dir;
  WriteFile(dir / "a.wav", "previous");
  EXPECT_FALSE(MoveFileOver(dir / "missing", dir / "a.wav"));
  // Both calls have to fail on the missing source before they touch the target; removing the
  // target first would lose it here.
  EXPECT_FALSE(ReplaceFile(dir / "missing", dir / "a.wav"));
  EXPECT_EQ(ReadFile(dir / "a.wav"), "previous");
}

TEST(Files, MoveAcrossFileSystemsCopiesThenDeletes) {
  // /dev/shm is a separate file system on most machines; where it is not, this path cannot be reached.
  TempDir dir;
  struct stat here, shm;
  // A rename cannot cross file systems, so different device numbers are what force MoveFileOver to
  // copy and delete.
  if (stat(dir.path().c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev ||
      access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second writable file system";
  // This file lies outside the TempDir, so the process id keeps runs at the same time apart and
  // the test has to unlink the file itself.
  std::string other = "/dev/shm/tavrix-move-" + std::to_string(getpid());
  WriteFile(dir / "src", std::string(100000, 'd'));
  WriteFile(other, "previous");
  // EXPECT instead of ASSERT lets a failed move still reach the unlink below.
  EXPECT_TRUE(MoveFileOver(dir / "src", other));
  EXPECT_FALSE(Exists(dir / "src"));
  EXPECT_EQ(ReadFile(other), std::string(100000, 'd'));
  unlink(other.c_str());
}

TEST(Files, CopyFileOverReplacesTheTargetAndKeepsTheSource) {
  TempDir dir;
  WriteFile(dir / "src", "source bytes");
  WriteFile(dir / "dst", "a much longer previous content");
  ASSERT_TRUE(CopyFileOver(dir / "src", dir / "dst"));
  EXPECT_EQ(ReadFile(dir / "dst"), "source bytes");
  EXPECT_EQ(ReadFile(dir / "src"), "source bytes");
  // ListFolder's names are compared as a whole, so an extra entry fails as well as a missing one.
  EXPECT_EQ(ListFolder(dir.path()), (Names{"dst", "src"}));  // no temporary file left behind
}

TEST(Files, FailedCopyLeavesTheTargetWhole) {
  TempDir dir;
  WriteFile(dir / "dst", "previous");
  EXPECT_FALSE(CopyFileOver(dir / "missing", dir / "dst"));
  // Opening a folder for reading can succeed on Linux, so the copy has to refuse it by kind or by
  // the failing read, and still leave dst alone.
  EXPECT_FALSE(CopyFileOver(dir.path(), dir / "dst"));  // a folder is no file to copy
  EXPECT_EQ(ReadFile(dir / "dst"), "previous");
  EXPECT_EQ(ListFolder(dir.path()), Names{"dst"});
}

TEST(Files, LinkFileOverMakesASecondNameReplacingWhatStoodThere) {
  TempDir dir;
  WriteFile(dir / "source.wav", "audio");
  WriteFile(dir / "copy.wav", "an older copy");
  ASSERT_TRUE(LinkFileOver(dir / "source.wav", dir / "copy.wav"));
  struct stat a {};
  struct stat b {};
  ASSERT_EQ(stat((dir / "source.wav").c_str(), &a), 0);
  ASSERT_EQ(stat((dir / "copy.wav").c_str(), &b), 0);
  // Both names lie in one folder and so on one device, where equal inode numbers mean one file.
  EXPECT_EQ(a.st_ino, b.st_ino);
  // Again onto the same file: nothing changes and no temporary name is left.
  EXPECT_TRUE(LinkFileOver(dir / "source.wav", dir / "copy.wav"));
  EXPECT_EQ(ListFolder(dir.path()), (Names{"copy.wav", "source.wav"}));
  // Replacing the second name by a new file leaves the source as it was.
  WriteFile(dir / "new.wav", "levelled");
  // The rename moves only the name copy.wav to another inode. Writing into copy.wav in place would
  // have changed source.wav too, as both names share their content.
  ASSERT_TRUE(ReplaceFile(dir / "new.wav", dir / "copy.wav"));
  EXPECT_EQ(ReadFile(dir / "source.wav"), "audio");
  // A source that is no regular file is refused, with nothing made.
  EXPECT_FALSE(LinkFileOver(dir.path(), dir / "folder.wav"));
  EXPECT_FALSE(LinkFileOver(dir / "missing.wav", dir / "other.wav"));
  EXPECT_EQ(ListFolder(dir.path()), (Names{"copy.wav", "source.wav"}));
}

TEST(Files, CopyOfAFileOntoItselfKeepsIt) {
  TempDir dir;
  WriteFile(dir / "a", "same");
  // Source and target are one file here: emptying the target before reading the source would lose
  // the content.
  EXPECT_TRUE(CopyFileOver(dir / "a", dir / "a"));
  EXPECT_EQ(ReadFile(dir / "a"), "same");
}

TEST(Files, WriteFileAtomicReplacesWholeAndKeepsPermissions) {
  TempDir dir;
  WriteFile(dir / "tavrix.ini", "old old old old");
  // 0600 is narrower than the mode a new file usually gets, so a replacement that did not take
  // over the old permissions would show below.
  chmod((dir / "tavrix.ini").c_str(), 0600);
  const std::string text = "[Options]\n";
  ASSERT_TRUE(WriteFileAtomic(dir / "tavrix.ini", text.data(), text.size()));
  EXPECT_EQ(ReadFile(dir / "tavrix.ini"), text);
  struct stat st;
  ASSERT_EQ(stat((dir / "tavrix.ini").c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions, which is what 0600 is compared
  // with.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ListFolder(dir.path()), Names{"tavrix.ini"});
  EXPECT_FALSE(WriteFileAtomic(dir / "no/such/folder", text.data(), text.size()));
}

TEST(Files, CreateFileNoFollowRemovesAPlantedLinkAndLeavesItsTargetAlone) {
  TempDir dir;
  TempDir elsewhere;
  WriteFile(elsewhere / "victim", "must stay");
  // The link stands where the file is to be made. A plain open with O_CREAT and O_TRUNC would
  // follow it and empty the victim.
  ASSERT_EQ(symlink((elsewhere / "victim").c_str(), (dir / "tagbuf.txt").c_str()), 0);

  int fd = CreateFileNoFollow(dir / "tagbuf.txt");
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "tags", 4), 4);
  // The descriptor belongs to the caller, who has to close it.
  close(fd);

  EXPECT_EQ(ReadFile(elsewhere / "victim"), "must stay");
  EXPECT_FALSE(IsSymlink(dir / "tagbuf.txt"));
  EXPECT_EQ(ReadFile(dir / "tagbuf.txt"), "tags");
}

TEST(Files, CreateFileNoFollowReplacesADanglingLinkAndTruncatesAFile) {
  TempDir dir;
  // Here the link's target does not exist, so a plain O_CREAT open would follow the link and
  // create the file at the other end.
  ASSERT_EQ(symlink((dir / "would-be-created").c_str(), (dir / "tagbuf.mpc").c_str()), 0);
  int fd = CreateFileNoFollow(dir / "tagbuf.mpc");
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_FALSE(Exists(dir / "would-be-created"));
  EXPECT_FALSE(IsSymlink(dir / "tagbuf.mpc"));

  WriteFile(dir / "plain", "old content");
  fd = CreateFileNoFollow(dir / "plain");
  ASSERT_GE(fd, 0);
  close(fd);
  // A regular file already at the path is no failure: its old content is dropped and writing
  // starts from empty.
  EXPECT_EQ(ReadFile(dir / "plain"), "");
}

TEST(Files, DeleteFileAtIsTrueWhenTheFileIsGone) {
  TempDir dir;
  WriteFile(dir / "a", "x");
  EXPECT_TRUE(DeleteFileAt(dir / "a"));
  EXPECT_FALSE(Exists(dir / "a"));
  // True says that no file is there any more, not that this call removed one, so deleting twice
  // succeeds twice.
  EXPECT_TRUE(DeleteFileAt(dir / "a"));
  EXPECT_FALSE(DeleteFileAt(dir.path()));  // a folder is not deleted
}

TEST(Files, KindAndSize) {
  TempDir dir;
  WriteFile(dir / "a", "12345");
  EXPECT_TRUE(FileExists(dir / "a"));
  EXPECT_TRUE(IsRegularFile(dir / "a"));
  EXPECT_FALSE(IsFolder(dir / "a"));
  EXPECT_TRUE(IsFolder(dir.path()));
  EXPECT_EQ(FileSize(dir / "a"), 5u);
  // A missing file gives no value rather than 0, which keeps it apart from an empty file.
  EXPECT_FALSE(FileSize(dir / "missing").has_value());
  EXPECT_FALSE(FileExists(dir / "missing"));
  EXPECT_EQ(ReadWholeFile(dir / "a"), (std::vector<std::uint8_t>{'1', '2', '3', '4', '5'}));
  EXPECT_FALSE(ReadWholeFile(dir / "missing").has_value());
}

TEST(Files, SameFileByNameOrByIdentity) {
  TempDir dir;
  // The relative spellings below name files in dir only while it is the current folder.
  test::CurrentDirGuard cwd(dir.path());
  WriteFile(dir / "a.wav", "x");
  WriteFile(dir / "b.wav", "x");
  ASSERT_EQ(link((dir / "a.wav").c_str(), (dir / "hard.wav").c_str()), 0);
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
  EXPECT_TRUE(SameFile("./a.wav", dir / "a.wav"));
  EXPECT_TRUE(SameFile(dir / "sub/../a.wav", dir / "a.wav"));
  EXPECT_TRUE(SameFile(dir / "hard.wav", dir / "a.wav"));
  // Neither spelling exists yet, so there is no inode and the names alone must decide.
  EXPECT_TRUE(SameFile(dir / "not-yet.wav", "./not-yet.wav"));
  // Equal content does not make two files the same.
  EXPECT_FALSE(SameFile(dir / "a.wav", dir / "b.wav"));
  EXPECT_FALSE(SameFile(dir / "a.wav", dir / "A.WAV"));
}

TEST(Files, SiblingTempNameIsBesideAndFree) {
  TempDir dir;
  std::string a = SiblingTempName(dir / "x.mp3");
  std::string b = SiblingTempName(dir / "x.mp3");
  // The names differ although the first was never created, so a free place on disk cannot be all
  // that decides the name.
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind(dir.path() + "/", 0), 0u);
  EXPECT_FALSE(Exists(a));
}

// A target whose name is at the limit still gets a temporary name beside it that fits.
TEST(Files, CopyOntoANameAtTheLimitWorksAndLeavesNoTemporaryFile) {
  TempDir dir;
  // 251 plus 4 for the extension is 255, the usual longest name on Linux file systems. A temporary
  // name made by adding to the full name would be refused as too long.
  const std::string longName = std::string(251, 'n') + ".wav";  // 255 bytes
  WriteFile(dir / "src", "new bytes");
  WriteFile(dir / longName, "old");
  ASSERT_TRUE(CopyFileOver(dir / "src", dir / longName));
  EXPECT_EQ(ReadFile(dir / longName), "new bytes");
  EXPECT_EQ(ReadFile(dir / "src"), "new bytes");
  EXPECT_EQ(ListFolder(dir.path()), (Names{longName, "src"}));
}

}  // namespace
}  // namespace tavrix
