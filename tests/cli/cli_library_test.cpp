// Converting a whole library with tavrix-cli and the fake flac: the dropped folders' trees kept
// under the output folder, a run started again over its own results, output folders made, a
// file reached twice in one drop, and the Opus panel's choices on opusenc's command line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/cli/CliFolderTest.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::Exists;
using test::ReadFakeRuns;
using test::ReadFile;
using test::RunTavrixCli;
using test::WriteFile;

using test::kFlacWrites;
using Strings = std::vector<std::string>;

constexpr const char* kSkipped = " [Пропущен: результат уже есть]";

std::string Lines(const Strings& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

Strings Sets(const Strings& sets, const Strings& paths) {
  Strings args;
  for (const std::string& set : sets) args.insert(args.end(), {"--set", set});
  args.insert(args.end(), paths.begin(), paths.end());
  return args;
}

// Every regular file below `folder`, as paths relative to it.
Strings FilesBelow(const std::string& folder) {
  Strings files;
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), folder).string());
  std::sort(files.begin(), files.end());
  return files;
}

// A file's bytes and modification time.
struct Snapshot {
  std::string bytes;
  struct timespec mtime {};
  bool operator==(const Snapshot& o) const {
    return bytes == o.bytes && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

Snapshot Snap(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return {ReadFile(path), st.st_mtim};
}

class CliLibraryTest : public test::CliFolderTest {
 protected:
  std::string Out() { return dir / "out"; }
  // The results into the output folder `out`, sub-folders scanned, trees kept.
  Strings TreeSets(const Strings& more = {}) {
    Strings sets{"UseSrcPath=0", "Path=" + Out(), "Rcs=1", "KeepTree=1"};
    sets.insert(sets.end(), more.begin(), more.end());
    return sets;
  }
};

TEST_F(CliLibraryTest, EveryResultOfADroppedFolderLandsAtItsPlaceInTheTree) {
  struct Case {
    const char* keepTree;
    Strings results;  // below out/
  };
  const Case cases[] = {
      {"1",
       {"lib/Artist/Album/CD1/t1.flac", "lib/Artist/Album/t2.flac", "lib/Artist/t3.flac", "lib/t4.flac",
        "single.flac"}},
      // The default: every result straight into the output folder.
      {"0", {"single.flac", "t1.flac", "t2.flac", "t3.flac", "t4.flac"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keepTree);
    std::filesystem::remove_all(Out());
    std::filesystem::remove_all(dir / "music");
    Flac(kFlacWrites);
    Source("lib/Artist/Album/CD1/t1.wav");
    Source("lib/Artist/Album/t2.wav");
    Source("lib/Artist/t3.wav");
    Source("lib/t4.wav");
    const std::string single = Source("single.wav");  // dropped as a file: no tree of its own
    const test::CliResult r = RunTavrixCli(
        dir.path(), Sets(TreeSets({std::string("KeepTree=") + c.keepTree}), {"music/lib/", single}));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(FilesBelow(Out()), c.results);
    // The sources are all still there, as they were.
    EXPECT_EQ(FilesBelow(dir / "music"), (Strings{"lib/Artist/Album/CD1/t1.wav", "lib/Artist/Album/t2.wav",
                                                  "lib/Artist/t3.wav", "lib/t4.wav", "single.wav"}));
    EXPECT_EQ(ReadFile(dir / "music/lib/t4.wav"), "RIFF....WAVE");
  }
}

TEST_F(CliLibraryTest, TwoDroppedFoldersWithTheSameSubFoldersKeepApart) {
  Flac(kFlacWrites);
  Source("a/disc/1.wav");
  Source("b/disc/1.wav");
  const test::CliResult r = RunTavrixCli(dir.path(), Sets(TreeSets(), {"music/a", "music/b"}));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, Lines({"1.wav", "1.wav", "1.wav [Ok]", "1.wav [Ok]"}));
  EXPECT_EQ(FilesBelow(Out()), (Strings{"a/disc/1.flac", "b/disc/1.flac"}));
  const auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].args.back(), Out() + "/a/disc/1.flac");
  EXPECT_EQ(runs[1].args.back(), Out() + "/b/disc/1.flac");

  // Flattened, the same two would claim one result: the second is refused, its source kept.
  std::filesystem::remove_all(Out());
  const test::CliResult flat =
      RunTavrixCli(dir.path(), Sets(TreeSets({"KeepTree=0"}), {"music/a", "music/b"}));
  EXPECT_EQ(flat.status, 1);
  EXPECT_NE(flat.out.find("1.wav [Ошибка: Файл с таким именем уже получен из другого исходника]"),
            std::string::npos)
      << flat.out;
  EXPECT_EQ(FilesBelow(Out()), Strings{"1.flac"});
}

// The output folder inside the dropped library: its results are not taken for sources, so a run
// started again finds nothing new and nests nothing.
TEST_F(CliLibraryTest, AnOutputFolderInsideTheLibraryIsNotScanned) {
  struct Case {
    const char* out;  // below music/
    Strings files;    // below music/lib afterwards
  };
  const Case cases[] = {
      {"lib/converted", {"2.wav", "cd/1.wav", "converted/lib/2.flac", "converted/lib/cd/1.flac"}},
      {"lib", {"2.wav", "cd/1.wav", "lib/2.flac", "lib/cd/1.flac"}},  // the library is the output folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    std::filesystem::remove_all(dir / "music");
    Flac(kFlacWrites);
    Source("lib/cd/1.wav");
    const Strings sets{"UseSrcPath=0", "Path=" + (dir / "music/" + std::string(c.out)), "Rcs=1",
                       "KeepTree=1"};
    ASSERT_EQ(RunTavrixCli(dir.path(), Sets(sets, {"music/lib"})).status, 0);
    // The results are FLAC files, which the scan would take: converted again they would nest.
    Source("lib/2.wav");
    std::filesystem::remove(test::FakeLogPath(dir.path()));
    const test::CliResult r = RunTavrixCli(dir.path(), Sets(sets, {"music/lib"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Lines({"2.wav", "1.wav", "2.wav [Ok]", "1.wav [Ok]"}));
    EXPECT_EQ(FilesBelow(dir / "music/lib"), c.files);
  }
}

TEST_F(CliLibraryTest, AFinishedRunStartedAgainRunsNoToolAndTouchesNothing) {
  Flac(kFlacWrites);
  for (const char* name : {"lib/x/1.wav", "lib/x/2.wav", "lib/3.wav"}) Source(name);
  ASSERT_EQ(RunTavrixCli(dir.path(), Sets(TreeSets(), {"music/lib"})).status, 0);
  const Strings results{"lib/3.flac", "lib/x/1.flac", "lib/x/2.flac"};
  ASSERT_EQ(FilesBelow(Out()), results);
  std::map<std::string, Snapshot> before;
  for (const std::string& result : results) before[result] = Snap(Out() + "/" + result);
  std::filesystem::remove(test::FakeLogPath(dir.path()));

  const test::CliResult again = RunTavrixCli(dir.path(), Sets(TreeSets({"IfExists=1"}), {"music/lib"}));
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, Lines({"3.wav", std::string("3.wav") + kSkipped, "1.wav",
                              std::string("1.wav") + kSkipped, "2.wav", std::string("2.wav") + kSkipped}));
  EXPECT_EQ(again.err.rfind("tavrix-cli: 0 converted, 0 failed, 3 skipped", 0), 0u) << again.err;
  EXPECT_TRUE(ReadFakeRuns(dir.path()).empty());
  for (const std::string& result : results)
    EXPECT_TRUE(Snap(Out() + "/" + result) == before[result]) << result;
}

TEST_F(CliLibraryTest, AHalfFinishedRunStartedAgainMakesOnlyWhatIsMissing) {
  Flac(kFlacWrites);
  for (const char* name : {"lib/1.wav", "lib/2.wav", "lib/3.wav", "lib/4.wav"}) Source(name);
  std::filesystem::create_directories(Out() + "/lib");
  WriteFile(Out() + "/lib/1.flac", "finished before");
  WriteFile(Out() + "/lib/3.flac", "finished before");
  WriteFile(Out() + "/lib/4.flac", "");  // a cut, empty file is no result
  const Snapshot one = Snap(Out() + "/lib/1.flac");

  const test::CliResult r = RunTavrixCli(dir.path(), Sets(TreeSets({"IfExists=1"}), {"music/lib"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.rfind("tavrix-cli: 2 converted, 0 failed, 2 skipped", 0), 0u) << r.err;
  const auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].args.back(), Out() + "/lib/2.flac");
  EXPECT_EQ(runs[1].args.back(), Out() + "/lib/4.flac");
  EXPECT_TRUE(Snap(Out() + "/lib/1.flac") == one);
  EXPECT_EQ(ReadFile(Out() + "/lib/3.flac"), "finished before");
  EXPECT_EQ(ReadFile(Out() + "/lib/2.flac").size(), 4096u);
  EXPECT_EQ(ReadFile(Out() + "/lib/4.flac").size(), 4096u);

  // Replacing stays the default: without IfExists the results are made again.
  std::filesystem::remove(test::FakeLogPath(dir.path()));
  EXPECT_EQ(RunTavrixCli(dir.path(), Sets(TreeSets(), {"music/lib"})).status, 0);
  EXPECT_EQ(ReadFakeRuns(dir.path()).size(), 4u);
  EXPECT_EQ(ReadFile(Out() + "/lib/1.flac").size(), 4096u);
}

// A run stopped with Ctrl-C in the middle of the library and started again with IfExists=1 goes
// on where it stopped: what was finished stays as it is, the rest is made.
TEST_F(CliLibraryTest, AStoppedRunStartedAgainGoesOnWhereItStopped) {
  Flac(kFlacWrites);
  Source("lib/1.wav");
  test::WriteFile(dir / "music/lib/2.mp3", "an mp3");  // decoded first: its decoder is held
  Source("lib/3.wav");
  test::InstallFakeTool(dir.path(), "lame.exe",
                        "pidfile " + (dir / "lame.pid") + "\nwaitfile " + (dir / "never") + "\n");
  {
    test::CliProcess cli(dir.path(), Sets(TreeSets({"IfExists=1"}), {"music/lib"}), true);
    ASSERT_GT(test::WaitForPidFile(dir / "lame.pid"), 0) << "the decoder never started";
    ASSERT_EQ(kill(-cli.pid(), SIGINT), 0);
    const test::CliResult stopped = cli.Wait();
    EXPECT_EQ(stopped.status, 130);
  }
  ASSERT_EQ(FilesBelow(Out()), Strings{"lib/1.flac"});
  const Snapshot one = Snap(Out() + "/lib/1.flac");

  std::filesystem::remove(test::FakeLogPath(dir.path()));
  test::InstallFakeTool(dir.path(), "lame.exe", "write $LAST 4096\n");
  const test::CliResult again = RunTavrixCli(dir.path(), Sets(TreeSets({"IfExists=1"}), {"music/lib"}));
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out,
            Lines({"1.wav", std::string("1.wav") + kSkipped, "2.mp3", "3.wav", "2.mp3 [Ok]", "3.wav [Ok]"}));
  EXPECT_EQ(FilesBelow(Out()), (Strings{"lib/1.flac", "lib/2.flac", "lib/3.flac"}));
  EXPECT_TRUE(Snap(Out() + "/lib/1.flac") == one);
  const auto runs = ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 3u);  // lame and flac for 2.mp3, flac for 3.wav
  EXPECT_EQ(runs[0].name, "lame.exe");
}

TEST_F(CliLibraryTest, AMissingOutputFolderIsMadeWithItsParents) {
  Flac(kFlacWrites);
  const std::string a = Source("a.wav");
  const std::string folder = dir / "new/deeper";
  const test::CliResult r = RunTavrixCli(dir.path(), Sets({"UseSrcPath=0", "Path=" + folder + "/"}, {a}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines({"a.wav", "a.wav [Ok]"}));
  EXPECT_EQ(ReadFile(folder + "/a.flac").size(), 4096u);
  EXPECT_EQ(ReadFile(dir / a), "RIFF....WAVE");
}

TEST_F(CliLibraryTest, AnOutputFolderThatCannotBeMadeFailsTheJobAndLosesNothing) {
  Flac(kFlacWrites);
  const std::string a = Source("a.wav");
  WriteFile(dir / "blocker", "a file where a folder should be");
  const std::string folder = dir / "blocker/sub";
  const test::CliResult r = RunTavrixCli(dir.path(), Sets({"UseSrcPath=0", "Path=" + folder}, {a}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, Lines({"a.wav", "a.wav [Ошибка: Не удалось создать каталог вывода]"}));
  EXPECT_NE(r.err.find("cannot create the output folder " + folder), std::string::npos) << r.err;
  EXPECT_TRUE(ReadFakeRuns(dir.path()).empty());
  EXPECT_EQ(ReadFile(dir / a), "RIFF....WAVE");
  EXPECT_EQ(ReadFile(dir / "blocker"), "a file where a folder should be");
}

TEST_F(CliLibraryTest, AFileReachedTwiceInOneDropIsOneJob) {
  Flac(kFlacWrites);
  const std::string a = Source("a.wav");
  std::filesystem::create_directory_symlink(dir / "music", dir / "link");
  const Strings drops[] = {{a, a}, {"music", a}, {a, "link/a.wav"}, {"music", "link"}};
  for (const Strings& drop : drops) {
    SCOPED_TRACE(testing::PrintToString(drop));
    std::filesystem::remove(test::FakeLogPath(dir.path()));
    std::filesystem::remove(dir / "music/a.flac");
    const test::CliResult r = RunTavrixCli(dir.path(), drop);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, Lines({"a.wav", "a.wav [Ok]"}));
    EXPECT_EQ(ReadFakeRuns(dir.path()).size(), 1u);
  }
}

// The Opus panel's lists as stored: bit rate, VBR/CBR/ABR and channels on opusenc's command line.
TEST_F(CliLibraryTest, TheOpusChoicesReachOpusenc) {
  test::InstallFakeTool(dir.path(), "opusenc", "write $LAST 4096\n");
  struct Case {
    Strings sets;
    Strings options;  // before the two paths
  };
  const Case cases[] = {
      {{}, {"--bitrate", "128", "--vbr"}},
      {{"OPUS=0", "OPUSTP=1", "OPUSCH=1"}, {"--bitrate", "6", "--hard-cbr", "--downmix-mono"}},
      {{"OPUS=13", "OPUSTP=2", "OPUSCH=2"}, {"--bitrate", "510", "--cvbr", "--downmix-stereo"}},
  };
  const std::string a = Source("a b.wav");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sets));
    std::filesystem::remove(test::FakeLogPath(dir.path()));
    std::filesystem::remove(dir / "music/a b.opus");
    Strings sets{"Type=13"};
    sets.insert(sets.end(), c.sets.begin(), c.sets.end());
    const test::CliResult r = RunTavrixCli(dir.path(), Sets(sets, {a}));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, Lines({"a b.wav", "a b.wav [Ok]"}));
    const auto runs = ReadFakeRuns(dir.path());
    ASSERT_EQ(runs.size(), 1u);
    Strings expected = c.options;
    expected.insert(expected.end(), {dir / a, dir / "music/a b.opus"});
    EXPECT_EQ(runs[0].args, expected);
  }
}

}  // namespace
}  // namespace tavrix
