// tavrix-cli against the ways a run could lose a user's file: clashing results, hollow successes,
// planted links, pipes and devices, signals, a second run in the folder, long paths. Every row
// compares the sha256 of every file that was there before with the file after the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "app/RunLock.h"
#include "engine/ResultCodes.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/Sha256.h"
#include "tests/support/TestSupport.h"
#include "tools/WavLength.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;
using test::Exists;
using test::ProbedSeconds;
using test::RunTavrixCli;
using test::TempDir;
using test::WriteFile;

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string Result(const std::string& name, int code) {
  return name + " [" + ResultText(code) + "]";
}

std::string Le(std::uint32_t v, int size) {
  std::string b;
  for (int i = 0; i < size; ++i) b += static_cast<char>(v >> (8 * i));
  return b;
}

// A 16-bit mono PCM WAV at `rate` Hz of a square tone; `claimed` is the data size its header
// states (the real size when not given).
std::string Wav(std::uint32_t frames, std::uint32_t rate = 8000, std::optional<std::uint32_t> claimed = {}) {
  std::string samples;
  for (std::uint32_t i = 0; i < frames; ++i) samples += Le((i / 20) % 2 == 0 ? 6000 : 0xFFFF - 6000, 2);
  const std::uint32_t size = claimed.value_or(static_cast<std::uint32_t>(samples.size()));
  return "RIFF" + Le(36 + size, 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(rate, 4) +
         Le(rate * 2, 4) + Le(2, 2) + Le(16, 2) + "data" + Le(size, 4) + samples;
}

// Every entry under `root` by relative path: a regular file by the sha256 of its bytes, a link by
// its target, anything else by its kind. The run's own files are left out.
using Snapshot = std::map<std::string, std::string>;

bool IsHarnessFile(const std::string& relative) {
  static const std::set<std::string> kHarness{"cli.out", "cli.err", "tavrix.ini", "tavrix.lock",
                                              "fake_tool.log"};
  return kHarness.count(relative) != 0 || relative.ends_with(".exe") || relative.ends_with(".exe.script");
}

Snapshot Take(const std::string& root) {
  Snapshot snapshot;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string relative = it->path().lexically_relative(root).string();
    if (IsHarnessFile(relative)) continue;
    const fs::file_status status = it->symlink_status();
    if (fs::is_symlink(status))
      snapshot[relative] = "link to " + fs::read_symlink(it->path()).string();
    else if (fs::is_regular_file(status))
      snapshot[relative] = test::Sha256Hex(test::ReadFile(it->path()));
    else if (!fs::is_directory(status))
      snapshot[relative] = "special";
  }
  return snapshot;
}

// What the run was asked to do to an entry that was there before: delete it, replace it, or (any
// other text) move it to that path.
const std::string kDeleted;
const std::string kReplaced = "replaced";

std::string HashIn(const Snapshot& snapshot, const std::string& path) {
  return snapshot.count(path) ? snapshot.at(path) : "missing";
}

// Every entry that was there before is there after with the same bytes, except those in `gone`;
// the new entries are exactly `created`: no temporary file is left behind.
void ExpectOnlyTheseChanges(const Snapshot& before, const Snapshot& after,
                            const std::map<std::string, std::string>& gone,
                            const std::set<std::string>& created) {
  for (const auto& [path, hash] : before) {
    const auto change = gone.find(path);
    if (change == gone.end()) {
      EXPECT_EQ(HashIn(after, path), hash) << path << " changed";
    } else if (change->second == kReplaced) {
      EXPECT_NE(HashIn(after, path), hash) << path << " should be replaced";
      EXPECT_NE(HashIn(after, path), "missing") << path;
    } else {
      EXPECT_EQ(after.count(path), 0u) << path << " should be gone";
      if (!change->second.empty()) {
        EXPECT_EQ(HashIn(after, change->second), hash) << path << " moved";
      }
    }
  }
  std::set<std::string> added;
  for (const auto& [path, hash] : after)
    if (before.count(path) == 0) added.insert(path);
  for (const auto& [path, target] : gone)
    if (target != kReplaced) added.erase(target);
  EXPECT_EQ(added, created);
}

struct FakeTool {
  const char* name;
  std::string script;
};

struct FaultRow {
  const char* name;
  std::string settings;  // lines of [Options]
  std::vector<FakeTool> tools;
  std::function<void(const TempDir&)> setup;  // sources and pre-existing files
  std::vector<std::string> args;
  std::vector<std::string> out;
  int status;
  std::map<std::string, std::string> gone;  // path -> kDeleted, kReplaced or where it was moved
  std::set<std::string> created;
  std::map<std::string, double> okLengths = {};  // each "[Ok]" result read back as WAV: its seconds
  std::string errHas = {};                       // a text standard error holds
};

void Put(const TempDir& dir, const std::string& relative, const std::string& bytes) {
  fs::create_directories(fs::path(dir / relative).parent_path());
  WriteFile(dir / relative, bytes);
}

constexpr const char* kCopies = "copy $3 $LAST\n";         // flac: encodes and decodes by copying
constexpr const char* kLameCopies = "copy $PREV $LAST\n";  // lame: the same

const std::string kLongFolder = "out/" + std::string(150, 'l') + "/" + std::string(150, 'm');

std::vector<FaultRow> FaultRows() {
  return {
      {"an encoder exiting 0 with a 0-byte file",
       "Type=3\n",
       {{"flac.exe", "write $LAST 0\n"}},
       [](const TempDir& d) { Put(d, "music/a.wav", Wav(8000)); },
       {"--delete-source", "music/a.wav"},
       {"a.wav", Result("a.wav", kResultEmpty)},
       1,
       {},
       {}},
      {"an encoder exiting 0 with a cut result",
       "Type=6\n",
       {{"mppenc.exe", "write $LAST 1000\n"},
        {"mpcenc.exe", "write $LAST 1000\n"},
        {"mpcdec.exe", "copy $CWD/half.wav $2\n"}},  // the result holds half the audio
       [](const TempDir& d) {
         Put(d, "music/a.wav", Wav(16000));
         Put(d, "half.wav", Wav(8000));
       },
       {"--delete-source", "music/a.wav"},
       {"a.wav", Result("a.wav", kResultNotVerified)},
       1,
       {},
       {}},
      {"a whole result lets the source go",
       "Type=6\n",
       {{"mppenc.exe", "write $LAST 1000\n"},
        {"mpcenc.exe", "write $LAST 1000\n"},
        {"mpcdec.exe", "copy $CWD/whole.wav $2\n"}},
       [](const TempDir& d) {
         Put(d, "music/a.wav", Wav(16000));
         Put(d, "whole.wav", Wav(16000));
       },
       {"--delete-source", "music/a.wav"},
       {"a.wav", "a.wav [Ok]"},
       0,
       {{"music/a.wav", kDeleted}},
       {"music/a.mpc"}},
      {"an encoder killed half way",
       "Type=3\n",
       {{"flac.exe", "write $LAST 4096\nsignal 9\n"}},
       [](const TempDir& d) { Put(d, "music/a.wav", Wav(8000)); },
       {"--delete-source", "music/a.wav"},
       {"a.wav", Result("a.wav", -9)},
       1,
       {},
       {}},
      {"a.wav and a.flac to one MP3",
       "Type=5\n",
       {{"lame.exe", kLameCopies}, {"flac.exe", kCopies}},
       [](const TempDir& d) {
         Put(d, "music/a.wav", Wav(8000));
         Put(d, "music/a.flac", Wav(4000));
       },
       {"music/a.wav", "music/a.flac"},
       {"a.wav", "a.flac", "a.wav [Ok]", Result("a.flac", kResultNameTaken)},
       1,
       {},
       {"music/a.mp3"}},
      {"x/a.wav and y/a.wav into one folder, deleting sources",
       "Type=3\nUseSrcPath=0\nPath=out/\n",
       {{"flac.exe", kCopies}},
       [](const TempDir& d) {
         Put(d, "x/a.wav", Wav(8000));
         Put(d, "y/a.wav", Wav(4000));
         fs::create_directories(d / "out");
       },
       {"--delete-source", "x/a.wav", "y/a.wav"},
       {"a.wav", "a.wav", "a.wav [Ok]", Result("a.wav", kResultNameTaken)},
       1,
       {{"x/a.wav", kDeleted}},
       {"out/a.flac"},
       {{"out/a.flac", 1.0}}},
      {"two a.wav moved into one folder as WAV",
       "Type=10\nUseSrcPath=0\nPath=out/\n",
       {},
       [](const TempDir& d) {
         Put(d, "x/a.wav", Wav(8000));
         Put(d, "y/a.wav", Wav(4000));
         fs::create_directories(d / "out");
       },
       {"x/a.wav", "y/a.wav"},
       {"a.wav", "a.wav", "a.wav [Ok]", Result("a.wav", kResultNameTaken)},
       1,
       {{"x/a.wav", "out/a.wav"}},
       {},
       {{"out/a.wav", 1.0}}},
      {"an empty WAV to WAV",
       "Type=10\nUseSrcPath=0\nPath=out/\n",
       {},
       [](const TempDir& d) {
         Put(d, "music/a.wav", "");
         fs::create_directories(d / "out");
       },
       {"--delete-source", "music/a.wav"},
       // 0 bytes are no RIFF WAVE file: refused before anything is written.
       {"a.wav", Result("a.wav", kSourceNotWav)},
       1,
       {},
       {}},
      {"an MP3, its lossless FLAC and an OGG to FLAC beside them",
       "Type=3\n",
       {{"lame.exe", "copy $CWD/tone.wav $LAST\n"}, {"flac.exe", "write $LAST 4096\n"}},
       [](const TempDir& d) {
         Put(d, "music/tone.mp3", std::string(3000, 'm'));
         Put(d, "music/tone.flac", "fLaC the user's lossless original");
         Put(d, "music/tone.ogg", std::string(3000, 'o'));
         Put(d, "tone.wav", Wav(8000));
       },
       {"music/tone.mp3", "music/tone.flac", "music/tone.ogg"},
       // The FLAC's own job replaces it only once its new file is complete, as converting to a
       // file's own format does; the MP3 and the OGG never write over it.
       {"tone.mp3", "tone.flac", "tone.ogg", Result("tone.mp3", kResultIsQueuedSource), "tone.flac [Ok]",
        Result("tone.ogg", kResultNameTaken)},
       1,
       {{"music/tone.flac", kReplaced}},
       {}},
      {"a re-conversion whose encoder fails keeps the earlier result",
       "Type=5\n",
       {{"lame.exe", "write $LAST 4096\nexit 1\n"}},
       [](const TempDir& d) {
         Put(d, "music/x.wav", Wav(8000));
         Put(d, "music/x.mp3", "the earlier good result");
       },
       {"--delete-source", "music/x.wav"},
       {"x.wav", Result("x.wav", 1)},
       1,
       {},
       {}},
      {"a re-conversion whose encoder is killed keeps the earlier result",
       "Type=5\n",
       {{"lame.exe", "write $LAST 4096\nsignal 9\n"}},
       [](const TempDir& d) {
         Put(d, "music/x.wav", Wav(8000));
         Put(d, "music/x.mp3", "the earlier good result");
       },
       {"music/x.wav"},
       {"x.wav", Result("x.wav", -9)},
       1,
       {},
       {}},
      {"a result that decodes short keeps the earlier result",
       "Type=5\n",
       {{"lame.exe", "copy $CWD/half.wav $LAST\n"}},
       [](const TempDir& d) {
         Put(d, "music/x.wav", Wav(16000));
         Put(d, "half.wav", Wav(8000));
         Put(d, "music/x.mp3", "the earlier good result");
       },
       {"music/x.wav"},
       {"x.wav", Result("x.wav", kResultNotVerified)},
       1,
       {},
       {}},
      {"files named like temporaries beside the sources, one of them dropped too",
       "Type=5\n",
       {{"lame.exe", kLameCopies}, {"flac.exe", kCopies}, {"oggdec.exe", "copy $2 $BASE2.wav\n"}},
       [](const TempDir& d) {
         Put(d, "music/song.flac", Wav(8000));
         Put(d, "music/song.tmp.wav", Wav(4000));
         Put(d, "music/other.ogg", Wav(8000));
         Put(d, "music/other.tmp.ogg", "the user's other.tmp.ogg");
         Put(d, "music/other.tmp.wav", "the user's other.tmp.wav");
       },
       {"music/song.flac", "music/song.tmp.wav", "music/other.ogg"},
       {"song.flac", "song.tmp.wav", "other.ogg", "song.flac [Ok]", "song.tmp.wav [Ok]", "other.ogg [Ok]"},
       0,
       {},
       {"music/song.mp3", "music/song.tmp.mp3", "music/other.mp3"}},
      {"tags that cannot be carried: no result, the source kept",
       "Type=5\n",
       {{"lame.exe", kLameCopies}, {"flac.exe", kCopies}, {"tag.exe", "exit 2\n"}},
       [](const TempDir& d) {
         Put(d, "music/a.flac", Wav(8000));
         Put(d, "music/a.mp3", "the earlier good result");
       },
       {"--delete-source", "music/a.flac"},
       {"a.flac", Result("a.flac", kTagsNotCarried)},
       1,
       {},
       {}},
      {"an in-place FLAC whose tags cannot be carried keeps the source as it was",
       "Type=3\n",
       {{"flac.exe", kCopies}, {"tag.exe", "exit 2\n"}},
       [](const TempDir& d) { Put(d, "music/a.flac", Wav(8000)); },
       {"music/a.flac"},
       {"a.flac", Result("a.flac", kTagsNotCarried)},
       1,
       {},
       {}},
      {"an in-place FLAC with its tags carried replaces the source",
       "Type=3\n",
       {{"flac.exe", "copy $3 $LAST\nappend $LAST\n"}, {"tag.exe", "exit 0\n"}},
       [](const TempDir& d) { Put(d, "music/a.flac", Wav(8000)); },
       {"music/a.flac"},
       {"a.flac", "a.flac [Ok]"},
       0,
       {{"music/a.flac", kReplaced}},
       {}},
      {"a source replaced while it is converted is not deleted",
       "Type=4\n",
       {{"twolame.exe", "copy $PREV $LAST\ndelete $PREV\ncopy $CWD/other.wav $PREV\n"},
        {"besweet.exe", "copy $4 $6\n"}},
       [](const TempDir& d) {
         Put(d, "music/a.wav", Wav(8000));
         Put(d, "other.wav", Wav(100));
       },
       {"--delete-source", "music/a.wav"},
       {"a.wav", "a.wav [Ok]"},
       0,
       {{"music/a.wav", kReplaced}},
       {"music/a.mp2"},
       {{"music/a.mp2", 1.0}},
       "is not the file that was converted"},
      {"a WAV moved from a relative link: its bytes, the link and its target stay",
       "Type=10\nUseSrcPath=0\nPath=out/\n",
       {},
       [](const TempDir& d) {
         Put(d, "music/real.wav", Wav(8000));
         fs::create_symlink("real.wav", d / "music/link.wav");
         fs::create_directories(d / "out");
       },
       {"music/link.wav"},
       {"link.wav", "link.wav [Ok]"},
       0,
       {},
       {"out/link.wav"},
       {{"out/link.wav", 1.0}}},
      {"a WAV moved from a relative link with delete-source: only the link goes",
       "Type=10\nUseSrcPath=0\nPath=out/\n",
       {},
       [](const TempDir& d) {
         Put(d, "music/real.wav", Wav(8000));
         fs::create_symlink("real.wav", d / "music/link.wav");
         fs::create_directories(d / "out");
       },
       {"--delete-source", "music/link.wav"},
       {"link.wav", "link.wav [Ok]"},
       0,
       {{"music/link.wav", kDeleted}},
       {"out/link.wav"},
       {{"out/link.wav", 1.0}}},
      {"a read-only file at the result path",
       "Type=3\n",
       {{"flac.exe", "write $LAST 4096\n"}},
       [](const TempDir& d) {
         Put(d, "music/a.wav", Wav(8000));
         Put(d, "music/a.flac", "an old result the user locked");
         chmod((d / "music/a.flac").c_str(), 0444);
       },
       {"--delete-source", "music/a.wav"},
       {"a.wav", Result("a.wav", kResultReadOnly)},
       1,
       {},
       {}},
      {"a read-only source with delete-source",
       "Type=3\n",
       {{"flac.exe", kCopies}},
       [](const TempDir& d) {
         Put(d, "music/a.wav", Wav(8000));
         chmod((d / "music/a.wav").c_str(), 0444);
       },
       {"--delete-source", "music/a.wav"},
       {"a.wav", "a.wav [Ok]"},
       0,
       {},
       {"music/a.flac"},
       {{"music/a.flac", 1.0}}},
      {"an old result of an earlier run is still replaced",
       "Type=3\n",
       {{"flac.exe", kCopies}},
       [](const TempDir& d) {
         Put(d, "music/a.wav", Wav(8000));
         Put(d, "music/a.flac", "an old result");
       },
       {"music/a.wav"},
       {"a.wav", "a.wav [Ok]"},
       0,
       {{"music/a.flac", kReplaced}},
       {},
       {{"music/a.flac", 1.0}}},
      {"a link at the decoder's temporary name",
       "Type=3\nUseSrcPath=0\nPath=out/\n",
       {{"lame.exe", "copy $CWD/tone.wav $LAST\n"}, {"flac.exe", kCopies}},
       [](const TempDir& d) {
         Put(d, "music/s.mp3", std::string(3000, 'm'));
         Put(d, "precious", "the user's precious file");
         Put(d, "tone.wav", Wav(8000));
         fs::create_directories(d / "out");
         fs::create_symlink(d / "precious", d / "out/s.tmp.wav");
       },
       {"music/s.mp3"},
       {"s.mp3", "s.mp3 [Ok]"},
       0,
       {},  // a name the program does not make is left as it is
       {"out/s.flac"},
       {{"out/s.flac", 1.0}}},
      {"a pipe and a link to a device, dropped and inside a folder",
       "Type=3\n",
       {{"flac.exe", kCopies}},
       [](const TempDir& d) {
         fs::create_directories(d / "music/sub");
         ASSERT_EQ(mkfifo((d / "music/p.wav").c_str(), 0644), 0);
         ASSERT_EQ(mkfifo((d / "music/sub/q.wav").c_str(), 0644), 0);
         fs::create_symlink("/dev/zero", d / "music/z.wav");
         fs::create_symlink("/dev/zero", d / "music/sub/y.wav");
         Put(d, "music/sub/r.wav", Wav(8000));
       },
       {"music/p.wav", "music/z.wav", "music/sub"},
       {"p.wav", "z.wav", "r.wav", Result("p.wav", kCannotOpenFile), Result("z.wav", kCannotOpenFile),
        "r.wav [Ok]"},
       1,
       {},
       {"music/sub/r.flac"},
       {{"music/sub/r.flac", 1.0}}},
      {"an output folder longer than 259 characters",
       "Type=3\nUseSrcPath=0\nPath=" + kLongFolder + "/\n",
       {{"flac.exe", kCopies}},
       [](const TempDir& d) {
         Put(d, "music/a.wav", Wav(8000));
         fs::create_directories(d / kLongFolder);
         fs::create_directories(d / kLongFolder.substr(0, 259));  // where a cut path would lead
       },
       {"music/a.wav"},
       {"a.wav", "a.wav [Ok]"},
       0,
       {},
       {kLongFolder + "/a.flac"},
       {{kLongFolder + "/a.flac", 1.0}}},
  };
}

TEST(CliDataSafetyTest, NoFaultCaseLosesOrAltersASourceOrAnEarlierFile) {
  for (const FaultRow& row : FaultRows()) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    // The first of two equal keys counts: the row's settings come first.
    WriteFile(dir / "tavrix.ini", "[Options]\n" + row.settings + "Hidden=1\nUseSrcPath=1\n");
    for (const FakeTool& tool : row.tools) test::InstallFakeTool(dir.path(), tool.name, tool.script);
    row.setup(dir);
    const Snapshot before = Take(dir.path());

    const test::CliResult r = RunTavrixCli(dir.path(), row.args);
    EXPECT_EQ(r.status, row.status) << r.err;
    EXPECT_EQ(r.out, Lines(row.out));
    ExpectOnlyTheseChanges(before, Take(dir.path()), row.gone, row.created);
    EXPECT_NE(r.err.find(row.errHas), std::string::npos) << r.err;
    for (const auto& [result, seconds] : row.okLengths) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / result))) << result;
      const std::optional<WavLength> length = MeasureWavAudio(dir / result);
      ASSERT_TRUE(length) << result;
      EXPECT_NEAR(length->Seconds(), seconds, 0.01) << result;
    }
  }
}

// --- The same faults with the real tools -------------------------------------------------------

bool Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

class CliRealToolsSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TAVRIX_REQUIRE_TOOL("lame");
    TAVRIX_REQUIRE_TOOL("flac");
    TAVRIX_REQUIRE_TOOL("metaflac");
    TAVRIX_REQUIRE_TOOL("ffprobe");
    fs::create_directories(dir / "music");
  }
  void Settings(const std::string& lines) { WriteFile(dir / "tavrix.ini", "[Options]\nHidden=1\n" + lines); }
  // A 3 s tone at 44100 Hz as WAV, and encoded by the real tools.
  void Tone(const std::string& relative) { WriteFile(dir / relative, Wav(3 * 44100, 44100)); }

  TempDir dir;
};

// lame turns these into a short "MP3" and exits 0; only the check before deleting sees it.
TEST_F(CliRealToolsSafetyTest, HollowMp3sFromBrokenWavsNeverCostTheSource) {
  Settings("Type=5\nUseSrcPath=1\nBR=1\n");
  WriteFile(dir / "music/unfinished.wav", Wav(3 * 44100, 44100, 0));  // data size left at 0
  WriteFile(dir / "music/header.wav", Wav(0, 44100));
  std::string noise;
  for (int i = 0; i < 200000; ++i) noise += static_cast<char>((i * 2654435761u) >> 13);
  WriteFile(dir / "music/noise.wav", noise);
  const Snapshot before = Take(dir.path());

  const test::CliResult r = RunTavrixCli(
      dir.path(), {"--delete-source", "music/unfinished.wav", "music/header.wav", "music/noise.wav"});
  EXPECT_EQ(r.status, 1) << r.err;
  const Snapshot after = Take(dir.path());
  for (const char* source : {"music/unfinished.wav", "music/header.wav", "music/noise.wav"})
    EXPECT_EQ(after.count(source) ? after.at(source) : "missing", before.at(source)) << source;
  EXPECT_EQ(r.out.find("[Ok]"), std::string::npos) << r.out;
  for (const auto& [path, hash] : after)
    EXPECT_TRUE(before.count(path) || path.ends_with(".mp3")) << path << " left behind";
}

TEST_F(CliRealToolsSafetyTest, AConvertedSourceGoesOnlyAfterItsResultDecodesToItsLength) {
  Settings("Type=5\nUseSrcPath=1\nBR=1\n");
  Tone("music/tone.wav");
  const test::CliResult r = RunTavrixCli(dir.path(), {"--delete-source", "music/tone.wav"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines({"tone.wav", "tone.wav [Ok]"}));
  EXPECT_FALSE(Exists(dir / "music/tone.wav"));
  const std::optional<double> seconds = ProbedSeconds(dir / "music/tone.mp3");
  ASSERT_TRUE(seconds);
  EXPECT_NEAR(*seconds, 3.0, 0.1);
  EXPECT_EQ(test::ListFolder(dir / "music"), std::vector<std::string>{"tone.mp3"});
}

TEST_F(CliRealToolsSafetyTest, AResultNeverReplacesALosslessSourceStillQueued) {
  Tone("tone.wav");
  ASSERT_TRUE(Shell("lame --quiet -b 128 '" + (dir / "tone.wav") + "' '" + (dir / "music/tone.mp3") + "'"));
  ASSERT_TRUE(Shell("flac -s -f -o '" + (dir / "music/tone.flac") + "' '" + (dir / "tone.wav") + "'"));
  fs::remove(dir / "tone.wav");
  Settings("Type=3\nUseSrcPath=1\n");
  const Snapshot before = Take(dir.path());
  const test::CliResult r =
      RunTavrixCli(dir.path(), {"--delete-source", "music/tone.mp3", "music/tone.flac"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            Lines({"tone.mp3", "tone.flac", Result("tone.mp3", kResultIsQueuedSource), "tone.flac [Ok]"}));
  // The FLAC converted onto itself: a complete FLAC of the same audio (flac makes the same bytes
  // again from them).
  ExpectOnlyTheseChanges(before, Take(dir.path()), {}, {});
  const std::optional<double> seconds = ProbedSeconds(dir / "music/tone.flac");
  ASSERT_TRUE(seconds);
  EXPECT_NEAR(*seconds, 3.0, 0.05);
}

TEST_F(CliRealToolsSafetyTest, ALinkAtTheTemporaryNameLeavesItsTargetAlone) {
  Tone("tone.wav");
  ASSERT_TRUE(Shell("lame --quiet -b 128 '" + (dir / "tone.wav") + "' '" + (dir / "music/s.mp3") + "'"));
  fs::remove(dir / "tone.wav");
  WriteFile(dir / "precious", "the user's precious file");
  fs::create_directories(dir / "out");
  fs::create_symlink(dir / "precious", dir / "out/s.tmp.wav");
  Settings("Type=3\nUseSrcPath=0\nPath=out/\n");
  const Snapshot before = Take(dir.path());
  const test::CliResult r = RunTavrixCli(dir.path(), {"music/s.mp3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines({"s.mp3", "s.mp3 [Ok]"}));
  // The link stands at a name the program never makes: it stays as it was.
  ExpectOnlyTheseChanges(before, Take(dir.path()), {}, {"out/s.flac"});
  const std::optional<double> seconds = ProbedSeconds(dir / "out/s.flac");
  ASSERT_TRUE(seconds);
  EXPECT_NEAR(*seconds, 3.0, 0.1);
}

// An ID3v2 tag holding one picture frame of `pictureSize` bytes.
std::string Id3v2WithPicture(std::size_t pictureSize) {
  std::string frame = std::string("\0image/jpeg\0\3\0", 14) + std::string(pictureSize, '\x55');
  auto syncsafe = [](std::size_t v) {
    return std::string{static_cast<char>((v >> 21) & 0x7F), static_cast<char>((v >> 14) & 0x7F),
                       static_cast<char>((v >> 7) & 0x7F), static_cast<char>(v & 0x7F)};
  };
  const std::string body = "APIC" + syncsafe(frame.size()) + std::string(2, '\0') + frame;
  return std::string("ID3\4\0\0", 6) + syncsafe(body.size()) + body;
}

// Large pictures are no audio: the decoded WAV is judged against the audio alone.
TEST_F(CliRealToolsSafetyTest, SourcesWithLargePicturesConvert) {
  Tone("tone.wav");
  ASSERT_TRUE(Shell("flac -s -f -o '" + (dir / "music/cover.flac") + "' '" + (dir / "tone.wav") + "'"));
  WriteFile(dir / "cover.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(700 * 1024, '\x11'));
  ASSERT_TRUE(Shell("metaflac --import-picture-from='3|image/jpeg||1x1x24|" + (dir / "cover.jpg") + "' '" +
                    (dir / "music/cover.flac") + "'"));
  ASSERT_TRUE(Shell("lame --quiet -b 128 '" + (dir / "tone.wav") + "' '" + (dir / "plain.mp3") + "'"));
  WriteFile(dir / "music/apic.mp3", Id3v2WithPicture(700 * 1024) + test::ReadFile(dir / "plain.mp3"));
  fs::remove(dir / "tone.wav");
  fs::remove(dir / "plain.mp3");
  ASSERT_GT(test::ReadFile(dir / "music/cover.flac").size(), 700u * 1024);

  Settings("Type=10\nUseSrcPath=0\nPath=out/\n");  // WAV
  fs::create_directories(dir / "out");
  const test::CliResult r = RunTavrixCli(dir.path(), {"music/cover.flac", "music/apic.mp3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines({"cover.flac", "apic.mp3", "cover.flac [Ok]", "apic.mp3 [Ok]"}));
  for (const char* result : {"out/cover.wav", "out/apic.wav"}) {
    const std::optional<double> seconds = ProbedSeconds(dir / result);
    ASSERT_TRUE(seconds) << result;
    EXPECT_NEAR(*seconds, 3.0, 0.1) << result;
  }
}

// --- Signals, a second run, long paths -----------------------------------------------------------

// A tool that never ends on its own, holding the temporary WAV of an MP3's decoding.
class HangingToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "tavrix.ini", "[Options]\nHidden=1\nType=3\nUseSrcPath=1\n");
    test::InstallFakeTool(
        dir.path(), "lame.exe",
        "write $LAST 100\npidfile " + (dir / "tool.pid") + "\nwaitfile " + (dir / "never") + "\n");
    Put(dir, "music/a.mp3", std::string(3000, 'm'));
    Put(dir, "music/b.mp3", std::string(3000, 'n'));
    before = Take(dir.path());
  }
  void ExpectEndedLikeCtrlC(pid_t tool) {
    EXPECT_TRUE(test::ProcessGone(tool));
    fs::remove(dir / "tool.pid");
    ExpectOnlyTheseChanges(before, Take(dir.path()), {}, {});  // no temporary or exchange file left
  }

  TempDir dir;
  Snapshot before;
};

TEST_F(HangingToolTest, TermAndHangUpEndTheRunAsCtrlCDoes) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    fs::remove(dir / "tool.pid");
    test::CliProcess cli(dir.path(), {"music/a.mp3", "music/b.mp3"});
    const pid_t tool = test::WaitForPidFile(dir / "tool.pid");
    ASSERT_GT(tool, 0) << "the tool never started";
    ASSERT_EQ(kill(cli.pid(), signal), 0);
    const test::CliResult r = cli.Wait();
    EXPECT_EQ(r.status, 128 + signal);
    EXPECT_EQ(r.out, Lines({"a.mp3", "b.mp3"}));
    ExpectEndedLikeCtrlC(tool);
  }
}

TEST_F(HangingToolTest, AClosedStandardOutputEndsTheRunAsCtrlCDoes) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], 1);
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    // Waits until the reader is gone, so the first line printed meets a closed pipe.
    while (!Exists(dir / "reader-closed")) usleep(1000);
    execl(TAVRIX_CLI, TAVRIX_CLI, "music/a.mp3", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  close(fds[0]);
  WriteFile(dir / "reader-closed", "");
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  fs::remove(dir / "reader-closed");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGPIPE);
  const pid_t tool = Exists(dir / "tool.pid") ? test::WaitForPidFile(dir / "tool.pid") : 0;
  if (tool > 0) {
    EXPECT_TRUE(test::ProcessGone(tool));
  }
  fs::remove(dir / "tool.pid");
  ExpectOnlyTheseChanges(before, Take(dir.path()), {}, {});
}

TEST_F(HangingToolTest, ASecondRunInTheSameFolderRefusesAtOnce) {
  test::CliProcess first(dir.path(), {"music/a.mp3"});
  const pid_t tool = test::WaitForPidFile(dir / "tool.pid");
  ASSERT_GT(tool, 0);
  const test::CliResult second = RunTavrixCli(dir.path(), {"music/b.mp3"});
  EXPECT_EQ(second.status, 2);
  EXPECT_EQ(second.out, "");
  EXPECT_NE(second.err.find(kRunLockedText), std::string::npos) << second.err;
  EXPECT_EQ(test::ReadFakeRuns(dir.path()).size(), 1u);  // the second started no tool

  ASSERT_EQ(kill(first.pid(), SIGTERM), 0);
  EXPECT_EQ(first.Wait().status, 128 + SIGTERM);
  ExpectEndedLikeCtrlC(tool);

  // Once the first has ended, a run there works again.
  RunLock lock;
  EXPECT_TRUE(lock.Acquire(dir.path()));
}

TEST(CliLongPathTest, AScannedFileBeyondTheSystemLimitGetsItsLine) {
  TempDir dir;
  WriteFile(dir / "tavrix.ini", "[Options]\nHidden=1\nType=3\nUseSrcPath=1\n");
  test::InstallFakeTool(dir.path(), "flac.exe", "write $LAST 4096\n");
  std::string folder = "deep";
  fs::create_directories(dir / folder);
  int fd = open((dir / folder).c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  const std::string part(200, 'd');
  while (dir.path().size() + folder.size() + part.size() + 2 < PATH_MAX - 10) {
    ASSERT_EQ(mkdirat(fd, part.c_str(), 0755), 0);
    const int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    ASSERT_GE(fd = next, 0);
    folder += "/" + part;
  }
  const std::string name = std::string(246, 'n') + ".wav";
  const int file = openat(fd, name.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(file, 0);
  const std::string wav = Wav(800);
  ASSERT_EQ(write(file, wav.data(), wav.size()), static_cast<ssize_t>(wav.size()));
  close(file);
  close(fd);

  const test::CliResult r = RunTavrixCli(dir.path(), {folder});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, Lines({name, Result(name, kCannotOpenFile)}));
}

// A recursive scan enters folders whose own paths are beyond the limit: the file there that the
// program cannot open by name gets its line, and a file above it still converts.
TEST(CliLongPathTest, AFolderBeyondTheSystemLimitIsScannedAndItsFileGetsItsLine) {
  TempDir dir;
  WriteFile(dir / "tavrix.ini", "[Options]\nHidden=1\nType=3\nUseSrcPath=1\nRcs=1\n");
  test::InstallFakeTool(dir.path(), "flac.exe", kCopies);
  fs::create_directories(dir / "deep");
  const std::string wav = Wav(800);
  WriteFile(dir / "deep/a.wav", wav);
  int fd = open((dir / "deep").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  std::string folder = dir / "deep";
  const std::string part(200, 'd');
  while (folder.size() < PATH_MAX + 300) {
    ASSERT_EQ(mkdirat(fd, part.c_str(), 0755), 0);
    const int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    ASSERT_GE(fd = next, 0);
    folder += "/" + part;
  }
  const int file = openat(fd, "z.wav", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(write(file, wav.data(), wav.size()), static_cast<ssize_t>(wav.size()));
  close(file);

  const test::CliResult r = RunTavrixCli(dir.path(), {"deep"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, Lines({"a.wav", "z.wav", Result("a.wav", kOk), Result("z.wav", kCannotOpenFile)}));
  EXPECT_TRUE(Exists(dir / "deep/a.flac"));
  EXPECT_EQ(test::ReadFile(dir / "deep/a.wav"), wav);
  // The deep source keeps its bytes and nothing was written beside it.
  std::string kept(wav.size() + 1, '\0');
  const int reread = openat(fd, "z.wav", O_RDONLY);
  ASSERT_GE(reread, 0);
  kept.resize(static_cast<std::size_t>(read(reread, kept.data(), kept.size())));
  close(reread);
  EXPECT_EQ(kept, wav);
  EXPECT_EQ(faccessat(fd, "z.flac", F_OK, 0), -1);
  close(fd);
}

}  // namespace
}  // namespace tavrix
