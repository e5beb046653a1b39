/*
 * Checks how settings files made of sections and key=value lines are read, changed and saved.
 * ProfileFile takes its text from the file and changes it in memory, so a write reaches the disk
 * only with Save; the free functions do the whole round in each call. The fixture gives every test
 * a new folder and a path at which no file exists until the test or a save creates one. The value
 * tables run on fixtures derived from it, one stored value for each run. The later tests are about
 * Save: it goes through a temporary file beside the real one, so a failure leaves the old settings
 * whole.
 */
#include "platform/Profile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class ProfileTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  std::string ini = dir / "tavrix.ini";
};

TEST_F(ProfileTest, EveryKindReadsBackAfterSave) {
  const unsigned char blob[] = {0x00, 0x7F, 0x80, 0xFF, 0x10};
  {
    // The first object goes out of scope before the second is made, so the values below can only
    // come from the saved file.
    ProfileFile profile(ini);
    ASSERT_TRUE(profile.WriteString("Options", "Path", "/home/user/Музыка/"));
    ASSERT_TRUE(profile.WriteInt("Options", "Gain", -5));
    ASSERT_TRUE(profile.WriteInt("Options", "Big", INT_MAX));
    ASSERT_TRUE(profile.WriteStruct("Options", "Blob", blob, sizeof blob));
    ASSERT_TRUE(profile.Save());
  }
  ProfileFile profile(ini);
  EXPECT_EQ(profile.GetString("Options", "Path", "", 260), "/home/user/Музыка/");
  EXPECT_EQ(profile.GetInt("Options", "Gain", 0), -5);
  EXPECT_EQ(profile.GetInt("Options", "Big", 0), INT_MAX);
  unsigned char back[sizeof blob] = {};
  ASSERT_TRUE(profile.GetStruct("Options", "Blob", back, sizeof back));
  EXPECT_EQ(std::memcmp(back, blob, sizeof blob), 0);
  // The struct's last two digits are the low byte of the sum of its bytes: 00+7F+80+FF+10 = 20E,
  // stored as 0E.
  EXPECT_EQ(ReadFile(ini),
            "[Options]\nPath=/home/user/Музыка/\nGain=-5\nBig=2147483647\nBlob=007F80FF100E\n");
}

TEST_F(ProfileTest, FreeFunctionsLoadAndSaveEachCall) {
  EXPECT_EQ(GetPrivateProfileString("Options", "WMABR", "128", 16, ini), "128");
  EXPECT_EQ(GetPrivateProfileInt("Options", "Type", 3, ini), 3);
  // Reading a missing file gives the defaults and does not create it.
  EXPECT_FALSE(test::Exists(ini));

  ASSERT_TRUE(WritePrivateProfileString("Options", "WMABR", "192", ini));
  ASSERT_TRUE(WritePrivateProfileString("Options", "Type", "7", ini));
  const int value = 0x01020304;
  ASSERT_TRUE(WritePrivateProfileStruct("Options", "S", &value, sizeof value, ini));

  EXPECT_EQ(GetPrivateProfileString("Options", "WMABR", "128", 16, ini), "192");
  EXPECT_EQ(GetPrivateProfileInt("Options", "Type", 3, ini), 7);
  int back = 0;
  ASSERT_TRUE(GetPrivateProfileStruct("Options", "S", &back, sizeof back, ini));
  EXPECT_EQ(back, value);
}

TEST_F(ProfileTest, NamesCompareWithoutRegardToCaseAndBlanks) {
  // Blanks inside the brackets and around the key and value do not count when reading, and neither
  // does the case of names.
  WriteFile(ini, "[ OpTiOnS ]\n  MinTray  =  0  \nmp4ext=1\n");
  ProfileFile profile(ini);
  EXPECT_EQ(profile.GetInt("options", "MINTRAY", 1), 0);
  EXPECT_EQ(profile.GetInt("OPTIONS", "MP4Ext", 0), 1);

  ASSERT_TRUE(profile.WriteInt("Options", "MP4EXT", 0));
  // The changed line takes the writer's spelling of the key, while the header and the other key
  // keep their case and blanks.
  EXPECT_EQ(profile.Text(), "[ OpTiOnS ]\n  MinTray  =  0  \nMP4EXT=0\n");
}

// A stored text and the number it reads as; 77 stands for the default passed by the test.
struct IntCase {
  const char* stored;
  int expected;
};

class ProfileIntTest : public ProfileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(ProfileIntTest, ReadsLeadingSignedDecimal) {
  WriteFile(ini, std::string("[Options]\nKey=") + GetParam().stored + "\n");
  EXPECT_EQ(ProfileFile(ini).GetInt("Options", "Key", 77), GetParam().expected) << GetParam().stored;
}

// A value that is empty, blank or just a pair of quotes gives the default, but text without
// leading digits gives 0. Reading stops at the first character that is no digit, so "3.9" gives 3
// and "- 3" gives 0, and numbers out of range are held at INT_MAX or INT_MIN.
INSTANTIATE_TEST_SUITE_P(Values, ProfileIntTest,
                         ::testing::Values(IntCase{"-5", -5}, IntCase{"12abc", 12}, IntCase{"abc", 0},
                                           IntCase{"", 77}, IntCase{"\"\"", 77}, IntCase{"  ", 77},
                                           IntCase{"+7", 7}, IntCase{"  42  ", 42}, IntCase{"\"15\"", 15},
                                           IntCase{"-", 0}, IntCase{"- 3", 0}, IntCase{"007", 7},
                                           IntCase{"3.9", 3}, IntCase{"99999999999999999999", INT_MAX},
                                           IntCase{"-2147483648", INT_MIN},
                                           IntCase{"-99999999999999999999", INT_MIN}));

TEST_F(ProfileTest, MissingKeyOrSectionGivesDefault) {
  WriteFile(ini, "Orphan=1\n[Options]\nA=1\n[Other]\nB=2\n");
  ProfileFile profile(ini);
  // B exists in another section only, and a lookup must not wander there.
  EXPECT_EQ(profile.GetInt("Options", "B", -9), -9);
  EXPECT_EQ(profile.GetInt("Missing", "A", -9), -9);
  EXPECT_EQ(profile.GetInt("Options", "Orphan", -9), -9);  // keys before any section belong to none
  EXPECT_EQ(profile.GetString("Options", "Nope", "def", 16), "def");
}

// The size counts a closing zero as a C buffer would, so 6 leaves room for five characters, and
// both 1 and 0 leave none.
struct StringCase {
  const char* stored;
  std::size_t size;
  const char* expected;
};

class ProfileStringTest : public ProfileTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(ProfileStringTest, TrimsUnquotesAndCuts) {
  WriteFile(ini, std::string("[Options]\nKey=") + GetParam().stored + "\n");
  EXPECT_EQ(ProfileFile(ini).GetString("Options", "Key", "x", GetParam().size), GetParam().expected)
      << GetParam().stored;
}

// Outer blanks go first, then one pair of equal quotes at both ends, and the cut comes last:
// "123456" in quotes with size 4 gives 123. Blanks inside quotes stay, and a single or unequal
// quote is kept as part of the value.
INSTANTIATE_TEST_SUITE_P(Values, ProfileStringTest,
                         ::testing::Values(StringCase{"12345678", 6, "12345"},
                                           StringCase{"12345", 6, "12345"}, StringCase{"abc", 1, ""},
                                           StringCase{"abc", 0, ""}, StringCase{"  a b  ", 16, "a b"},
                                           StringCase{"\" a b \"", 16, " a b "}, StringCase{"'q'", 16, "q"},
                                           StringCase{"\"mixed'", 16, "\"mixed'"},
                                           StringCase{"\"open", 16, "\"open"}, StringCase{"\"", 16, "\""},
                                           StringCase{"\"\"", 16, ""}, StringCase{"\"a\"b\"", 16, "a\"b"},
                                           StringCase{"a=b", 16, "a=b"}, StringCase{"\"123456\"", 4, "123"}));

TEST_F(ProfileTest, DefaultIsCutToo) {
  // No file exists here, so the default is returned, and it obeys the same size limit as a stored
  // value.
  EXPECT_EQ(ProfileFile(ini).GetString("Options", "AzidGain", "12345678", 6), "12345");
}

TEST_F(ProfileTest, FirstOfRepeatedSectionAndKeyIsUsed) {
  WriteFile(ini, "[Options]\nA=1\nA=2\n[Options]\nA=3\nB=4\n");
  ProfileFile profile(ini);
  EXPECT_EQ(profile.GetInt("Options", "A", 0), 1);
  // B stands only in the second section of the same name, which is never consulted, so the default
  // 0 comes back.
  EXPECT_EQ(profile.GetInt("Options", "B", 0), 0);
  ASSERT_TRUE(profile.WriteInt("Options", "A", 9));
  // Writing changes the same line that reading uses; the later duplicates stay as they were.
  EXPECT_EQ(profile.Text(), "[Options]\nA=9\nA=2\n[Options]\nA=3\nB=4\n");
}

TEST_F(ProfileTest, WritingKeepsEveryOtherLine) {
  const std::string before =
      "; settings of the converter\n"
      "\n"
      "[Other]\n"
      "Path=/keep/me\n"
      "[Options]\n"
      "; remembered choices\n"
      "Unknown = stays  \n"
      "Type=1\n"
      "not a key line\n"
      "\n"
      "; trailing comment\n"
      "[Last]\n"
      "Z=26\n";
  WriteFile(ini, before);
  ProfileFile profile(ini);
  ASSERT_TRUE(profile.WriteInt("Options", "Type", 4));
  // A new key goes right after the last key line of its section, ahead of the stray line, the
  // blank line and the comment that follow.
  ASSERT_TRUE(profile.WriteString("Options", "Fresh", "new"));
  // An unknown section is added at the end of the file with its first key.
  ASSERT_TRUE(profile.WriteString("Added", "K", "v"));
  // Written after [Added] was appended, this key must still land in [Last] and not at the end of
  // the file.
  ASSERT_TRUE(profile.WriteString("Last", "Y", "25"));
  ASSERT_TRUE(profile.Save());
  EXPECT_EQ(ReadFile(ini),
            "; settings of the converter\n"
            "\n"
            "[Other]\n"
            "Path=/keep/me\n"
            "[Options]\n"
            "; remembered choices\n"
            "Unknown = stays  \n"
            "Type=4\n"
            "Fresh=new\n"
            "not a key line\n"
            "\n"
            "; trailing comment\n"
            "[Last]\n"
            "Z=26\n"
            "Y=25\n"
            "[Added]\n"
            "K=v\n");
}

TEST_F(ProfileTest, NewKeyInEmptySectionGoesRightAfterItsHeader) {
  WriteFile(ini, "[Options]\n\n; note\n[Next]\nA=1\n");
  ProfileFile profile(ini);
  // The section has no key line to follow, so the header takes that role and the blank line and
  // note move down.
  ASSERT_TRUE(profile.WriteInt("Options", "K", 1));
  EXPECT_EQ(profile.Text(), "[Options]\nK=1\n\n; note\n[Next]\nA=1\n");
}

TEST_F(ProfileTest, CommentLinesAreNotKeys) {
  WriteFile(ini, "[Options]\n;Type=5\n");
  ProfileFile profile(ini);
  EXPECT_EQ(profile.GetInt("Options", "Type", -1), -1);
  // Even a caller that asks for the name with its semicolon gets the default, as the line is a
  // comment and not an odd key.
  EXPECT_EQ(profile.GetInt("Options", ";Type", -1), -1);
}

TEST_F(ProfileTest, LineEndsOfAnExistingFileAreKept) {
  WriteFile(ini, "[Options]\r\nA=1\r\nB= two \r\n");
  ProfileFile profile(ini);
  EXPECT_EQ(profile.GetString("Options", "B", "", 16), "two");
  ASSERT_TRUE(profile.WriteInt("Options", "C", 3));
  ASSERT_TRUE(profile.Save());
  // The new line takes the file's CR LF ends, and the blanks around "two", which GetString trims,
  // are still in the file.
  EXPECT_EQ(ReadFile(ini), "[Options]\r\nA=1\r\nB= two \r\nC=3\r\n");
}

TEST_F(ProfileTest, LastLineWithoutLineEndIsRead) {
  WriteFile(ini, "[Options]\nA=1");
  ProfileFile profile(ini);
  EXPECT_EQ(profile.GetInt("Options", "A", 0), 1);
  ASSERT_TRUE(profile.WriteInt("Options", "B", 2));
  // The missing line end has to be added before the new key, or the two would run together as
  // "A=1B=2".
  EXPECT_EQ(profile.Text(), "[Options]\nA=1\nB=2\n");
}

TEST_F(ProfileTest, WritesThatWouldNotReadBackAreRefused) {
  struct Refused {
    const char* section;
    const char* key;
    const char* value;
  };
  // Each entry would change meaning when read again: a line break starts a new line, "=" splits
  // the key early, a leading ";" makes a comment, "[" a header, "]" ends the section name early,
  // and a leading blank is trimmed away. Empty names are refused as well.
  const Refused cases[] = {
      {"Options", "Key", "one\ntwo=2"}, {"Options", "Key", "a\rb"},
      {"Options", "K=ey", "1"},         {"Options", "", "1"},
      {"Options", ";Key", "1"},         {"Options", "[Key]", "1"},
      {"Opt]ions", "Key", "1"},         {"", "Key", "1"},
      {"Options\n[X", "Key", "1"},      {"Options", " Key", "1"},
  };
  WriteFile(ini, "[Options]\nKey=old\n");
  for (const auto& c : cases) {
    ProfileFile profile(ini);
    EXPECT_FALSE(profile.WriteString(c.section, c.key, c.value)) << c.section << "/" << c.key;
    // A refused write leaves the text in memory as it was, so a later save would not store half a
    // change.
    EXPECT_EQ(profile.Text(), "[Options]\nKey=old\n");
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, ini));
  }
  EXPECT_EQ(ReadFile(ini), "[Options]\nKey=old\n");
}

TEST_F(ProfileTest, StructIsHexBytesAndByteSum) {
  const unsigned char bytes[] = {0x01, 0x02, 0xFF};
  ProfileFile profile(ini);
  ASSERT_TRUE(profile.WriteStruct("S", "K", bytes, sizeof bytes));
  // The sum is 01+02+FF = 102, of which only the low byte 02 is kept.
  EXPECT_EQ(profile.GetString("S", "K", "", 64), "0102FF02");
}

struct StructCase {
  const char* stored;
  bool accepted;
};

class ProfileStructTest : public ProfileTest, public ::testing::WithParamInterface<StructCase> {};

TEST_P(ProfileStructTest, SizeAndChecksumAreChecked) {
  WriteFile(ini, std::string("[S]\nK=") + GetParam().stored + "\n");
  // The filler differs from the stored bytes, so a refused read that had already copied something
  // would show.
  unsigned char data[3] = {0xAA, 0xAA, 0xAA};
  bool read = ProfileFile(ini).GetStruct("S", "K", data, sizeof data);
  EXPECT_EQ(read, GetParam().accepted) << GetParam().stored;
  if (read) {
    EXPECT_EQ(data[0], 0x01);
    EXPECT_EQ(data[2], 0xFF);
  } else {
    EXPECT_EQ(data[0], 0xAA) << "a refused struct leaves the buffer as it was";
  }
}

// For three bytes exactly eight hex digits are right, six of data and two of checksum; either case
// and surrounding quotes are accepted. "0102FF03" has a wrong sum, "0102FF" lacks one, "0102FG02"
// has a digit that is not hexadecimal, and "0102FF0" has an odd count.
INSTANTIATE_TEST_SUITE_P(Values, ProfileStructTest,
                         ::testing::Values(StructCase{"0102FF02", true}, StructCase{"0102ff02", true},
                                           StructCase{"\"0102FF02\"", true}, StructCase{"0102FF03", false},
                                           StructCase{"0102FF", false}, StructCase{"0102FF0200", false},
                                           StructCase{"01020102FF02", false}, StructCase{"0102FG02", false},
                                           StructCase{"0102FF0", false}, StructCase{"", false}));

TEST_F(ProfileTest, StructOfAnotherSizeIsRefused) {
  const std::uint32_t four = 0xDEADBEEF;
  // Four bytes are stored as ten digits, while a read of two bytes needs six and one of eight
  // needs eighteen. Neither fits, and both targets must keep their 7.
  ASSERT_TRUE(WritePrivateProfileStruct("S", "K", &four, sizeof four, ini));
  std::uint16_t two = 7;
  std::uint64_t eight = 7;
  EXPECT_FALSE(GetPrivateProfileStruct("S", "K", &two, sizeof two, ini));
  EXPECT_FALSE(GetPrivateProfileStruct("S", "K", &eight, sizeof eight, ini));
  EXPECT_EQ(two, 7);
  EXPECT_EQ(eight, 7u);
  EXPECT_FALSE(GetPrivateProfileStruct("S", "Missing", &two, sizeof two, ini));
}

TEST_F(ProfileTest, FailedSaveLeavesOldFileWhole) {
  WriteFile(ini, "[Options]\nType=1\n");
  // Something that is not a file sits where the temporary file goes.
  std::filesystem::create_directory(ini + ".tmp" + std::to_string(::getpid()));
  ProfileFile profile(ini);
  ASSERT_TRUE(profile.WriteInt("Options", "Type", 2));
  EXPECT_FALSE(profile.Save());
  EXPECT_EQ(ReadFile(ini), "[Options]\nType=1\n");
}

TEST_F(ProfileTest, LinkInPlaceOfTemporaryIsNotFollowed) {
  const std::string victim = dir / "victim";
  WriteFile(victim, "untouched");
  WriteFile(ini, "[Options]\nType=1\n");
  std::filesystem::create_symlink(victim, ini + ".tmp" + std::to_string(::getpid()));
  ProfileFile profile(ini);
  ASSERT_TRUE(profile.WriteInt("Options", "Type", 2));
  // A link under the temporary name makes the save fail, unlike the plain leftover file in the
  // next test, which is simply replaced.
  EXPECT_FALSE(profile.Save());
  EXPECT_EQ(ReadFile(victim), "untouched");
  EXPECT_EQ(ReadFile(ini), "[Options]\nType=1\n");
}

TEST_F(ProfileTest, LeftoverTemporaryFileIsReplaced) {
  WriteFile(ini + ".tmp" + std::to_string(::getpid()), "half a file");
  ProfileFile profile(ini);
  ASSERT_TRUE(profile.WriteInt("Options", "Type", 2));
  ASSERT_TRUE(profile.Save());
  EXPECT_EQ(ReadFile(ini), "[Options]\nType=2\n");
  // The folder holds just the settings file afterwards, so no temporary file remains after a good
  // save.
  EXPECT_EQ(test::ListFolder(dir.path()), std::vector<std::string>{"tavrix.ini"});
}

// A write that fails half-way (here: the file size limit) must not reach the settings file.
TEST_F(ProfileTest, WriteFailingMidwayLeavesOldFileWholeAndNoTemporary) {
  const std::string old = "[Options]\nType=1\n";
  WriteFile(ini, old);
  ProfileFile profile(ini);
  // The value is far longer than the 4096 bytes allowed below, so writing stops part of the way
  // through.
  ASSERT_TRUE(profile.WriteString("Options", "Long", std::string(64 * 1024, 'x')));

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process when a write passes the limit; with the signal ignored the
  // write returns an error that Save can report.
  auto* previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered, because an ordinary process may raise that again up to the
  // hard limit but cannot raise the hard one.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit is restored, since the limit applies to
  // whatever this process writes to a file, test reports included.
  bool saved_ok = profile.Save();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(ReadFile(ini), old);
  EXPECT_EQ(test::ListFolder(dir.path()), std::vector<std::string>{"tavrix.ini"});
}

TEST_F(ProfileTest, SaveIntoMissingFolderFails) {
  ProfileFile profile(dir / "no/such/folder/tavrix.ini");
  // The change itself succeeds because it touches only memory; the missing folder matters first at
  // Save, which does not create it.
  ASSERT_TRUE(profile.WriteInt("Options", "Type", 2));
  EXPECT_FALSE(profile.Save());
}

TEST_F(ProfileTest, FolderInPlaceOfTheFileIsNeverReplaced) {
  std::filesystem::create_directory(ini);
  ProfileFile profile(ini);
  // A folder at the path reads like a missing file and gives the default.
  EXPECT_EQ(profile.GetInt("Options", "Type", 5), 5);
  ASSERT_TRUE(profile.WriteInt("Options", "Type", 2));
  EXPECT_FALSE(profile.Save());
  EXPECT_TRUE(std::filesystem::is_directory(ini));
}

// A linked settings file is written through to its target, through a temporary file in the
// target's folder; the link stays a link. Relative links and chains of them are followed too.
TEST_F(ProfileTest, SymlinkIsWrittenThroughToItsTarget) {
  std::filesystem::create_directories(dir / "real");
  const std::string target = dir / "real/elsewhere.ini";
  WriteFile(target, "[Options]\nType=1\n");
  // The chain is ini, then real/middle.ini, then elsewhere.ini. Each relative target counts from
  // the folder of the link that holds it, so the second one resolves inside "real".
  std::filesystem::create_symlink("real/middle.ini", ini);
  std::filesystem::create_symlink("elsewhere.ini", dir / "real/middle.ini");
  ProfileFile profile(ini);
  EXPECT_EQ(profile.GetInt("Options", "Type", 0), 1);
  ASSERT_TRUE(profile.WriteInt("Options", "Type", 2));
  ASSERT_TRUE(profile.Save());
  EXPECT_TRUE(std::filesystem::is_symlink(ini));
  EXPECT_EQ(std::filesystem::read_symlink(ini), "real/middle.ini");
  EXPECT_EQ(ReadFile(target), "[Options]\nType=2\n");
  // The target's folder lists no temporary file once the save is done.
  EXPECT_EQ(test::ListFolder(dir / "real"), (std::vector<std::string>{"elsewhere.ini", "middle.ini"}));
}

// A settings file the user cannot write is left as it is, linked or not, with EACCES.
TEST_F(ProfileTest, ReadOnlyFileIsNotReplaced) {
  const std::string target = dir / "locked.ini";
  for (const std::string& path : {ini, target}) {
    WriteFile(path, "[Options]\nType=1\n");
    // Replacing a file by renaming needs write permission on the folder only, so Save has to check
    // the file's own permission, or mode 0444 would not protect it.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  }
  std::filesystem::create_symlink(target, dir / "linked.ini");
  for (const std::string& path : {ini, dir / "linked.ini"}) {
    ProfileFile profile(path);
    ASSERT_TRUE(profile.WriteInt("Options", "Type", 2));
    // Cleared in each round, so an EACCES left from the first path cannot satisfy the check for
    // the second.
    errno = 0;
    EXPECT_FALSE(profile.Save()) << path;
    EXPECT_EQ(errno, EACCES) << path;
  }
  EXPECT_EQ(ReadFile(ini), "[Options]\nType=1\n");
  EXPECT_EQ(ReadFile(target), "[Options]\nType=1\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "linked.ini"));
}

TEST_F(ProfileTest, SaveKeepsPermissions) {
  WriteFile(ini, "[Options]\nType=1\n");
  // The saved file starts as a new temporary one, so the old mode has to be carried over;
  // otherwise private settings could become readable to others.
  ASSERT_EQ(::chmod(ini.c_str(), 0600), 0);
  ASSERT_TRUE(WritePrivateProfileString("Options", "Type", "2", ini));
  struct stat st {};
  ASSERT_EQ(::stat(ini.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ProfileTest, RelativePathInCurrentFolder) {
  test::CurrentDirGuard guard(dir.path());
  // A path without any folder part must work like one with "./". Both calls reach the same file,
  // and the second keeps the line of the first.
  ASSERT_TRUE(WritePrivateProfileString("Options", "Path", "./", "./tavrix.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Options", "Gain", "-5", "tavrix.ini"));
  EXPECT_EQ(ReadFile(ini), "[Options]\nPath=./\nGain=-5\n");
}

}  // namespace
}  // namespace tavrix
