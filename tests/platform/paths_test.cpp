/*
 * Checks the helpers that split, join, trim and compare paths as text. Tables of cases feed the
 * splitting and joining rules, one row per test, and the expected values are written out in full.
 * MakeAbsolute depends on the current folder, so its test first moves into a temporary one.
 */
#include "platform/Paths.h"

#include "gtest/gtest.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

struct NameCase {
  const char* name;
  const char* extension;
  const char* stem;
};

class ExtensionRule : public ::testing::TestWithParam<NameCase> {};

// The extension is what follows the last dot of the file name, unless a blank is in it; then there
// is none and the whole name is the stem. "x.y.b c" does not fall back to an earlier dot.
TEST_P(ExtensionRule, SplitsAtTheLastDotUnlessABlankFollows) {
  EXPECT_EQ(ExtensionOf(GetParam().name), GetParam().extension);
  EXPECT_EQ(StemOf(GetParam().name), GetParam().stem);
}

// Dots in folder names do not count, as "/dir.x/name" shows. A dot at the very end gives an empty
// extension and is still dropped from the stem, so "a." has the stem "a".
INSTANTIATE_TEST_SUITE_P(Names, ExtensionRule,
                         ::testing::Values(NameCase{"a.mp3", "mp3", "a"}, NameCase{"a.b.mp3", "mp3", "a.b"},
                                           NameCase{"A.MP3", "MP3", "A"}, NameCase{"song", "", "song"},
                                           NameCase{"my song.flac", "flac", "my song"},
                                           NameCase{"a.m p3", "", "a.m p3"},
                                           NameCase{"x.y.b c", "", "x.y.b c"}, NameCase{"a.", "", "a"},
                                           NameCase{".ape", "ape", ""}, NameCase{"/dir.x/name", "", "name"},
                                           NameCase{"/dir.x/трек.ogg", "ogg", "трек"}, NameCase{"", "", ""}));

struct PartsCase {
  const char* path;
  const char* fileName;
  const char* folder;
};

class PathParts : public ::testing::TestWithParam<PartsCase> {};

// The separator stays with the folder, so folder plus file name gives back the path: "/music/a/"
// and "b.mp3".
TEST_P(PathParts, SplitAtTheLastSeparator) {
  EXPECT_EQ(FileNamePart(GetParam().path), GetParam().fileName);
  EXPECT_EQ(FolderPart(GetParam().path), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathParts,
                         ::testing::Values(PartsCase{"/music/a/b.mp3", "b.mp3", "/music/a/"},
                                           PartsCase{"b.mp3", "b.mp3", ""},
                                           PartsCase{"./b.mp3", "b.mp3", "./"},
                                           PartsCase{"/music/a/", "", "/music/a/"}, PartsCase{"/", "", "/"},
                                           PartsCase{"", "", ""}));

struct AppendCase {
  const char* folder;
  const char* name;
  const char* joined;
};

class Append : public ::testing::TestWithParam<AppendCase> {};

TEST_P(Append, PutsExactlyOneSeparatorBetween) {
  EXPECT_EQ(PathAppend(GetParam().folder, GetParam().name), GetParam().joined);
}

// Separators on both sides of the join shrink to one: "/music//" and "/a.mp3" give "/music/a.mp3".
// An empty folder adds none, which keeps a relative name relative, and an empty name adds none
// either.
INSTANTIATE_TEST_SUITE_P(Joins, Append,
                         ::testing::Values(AppendCase{"/music", "a.mp3", "/music/a.mp3"},
                                           AppendCase{"/music/", "a.mp3", "/music/a.mp3"},
                                           AppendCase{"/music//", "/a.mp3", "/music/a.mp3"},
                                           AppendCase{"./", "a", "./a"}, AppendCase{"/", "a", "/a"},
                                           AppendCase{"", "a", "a"}, AppendCase{"/music", "", "/music"},
                                           AppendCase{"/m", "sub/a b.wav", "/m/sub/a b.wav"}));

TEST(AddSeparator, AddsOneOnlyWhenMissing) {
  EXPECT_EQ(AddSeparator("/music"), "/music/");
  EXPECT_EQ(AddSeparator("/music/"), "/music/");
  // An empty folder stays empty; a separator would turn it into the root.
  EXPECT_EQ(AddSeparator(""), "");
}

TEST(TrimChars, RemovesTheGivenCharactersAtBothEndsOnly) {
  // The second argument is a set of characters, not a text to match, so blanks and quotes go in
  // any order. Trimming stops at the first other character, which keeps the blank in the middle.
  EXPECT_EQ(TrimChars("  \"/a b/\"  ", " \""), "/a b/");
  EXPECT_EQ(TrimChars("   ", " "), "");
  EXPECT_EQ(TrimChars("x", " "), "x");
}

TEST(MakeAbsolute, JoinsTheCurrentFolderWithoutResolvingLinks) {
  test::TempDir dir;
  test::CurrentDirGuard cwd(dir.path());
  EXPECT_EQ(MakeAbsolute("a.mp3"), dir / "a.mp3");
  EXPECT_EQ(MakeAbsolute("./sub/./a.mp3"), dir / "sub/a.mp3");
  // The parent step is kept: if sub were a link, sub/.. would be another folder than the current
  // one. LexicallyNormal, in contrast, removes such steps.
  EXPECT_EQ(MakeAbsolute("sub/../a"), dir / "sub/../a");
  // Repeated separators shrink to one, but a trailing one stays.
  EXPECT_EQ(MakeAbsolute("/abs//x/"), "/abs/x/");
  // The dot is dropped and the separator before it remains, so the result ends in one.
  EXPECT_EQ(MakeAbsolute("."), dir.path() + "/");
}

TEST(EqualsNoCase, IgnoresAsciiCaseOnly) {
  EXPECT_TRUE(EqualsNoCase("Mp3", "mP3"));
  EXPECT_FALSE(EqualsNoCase("mp3", "mp4"));
  // A longer text with an equal beginning is not equal.
  EXPECT_FALSE(EqualsNoCase("mp3", "mp3 "));
  EXPECT_FALSE(EqualsNoCase("Трек", "трек"));  // bytes beyond ASCII compare exactly
}

}  // namespace
}  // namespace tavrix
