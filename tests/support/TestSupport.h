#pragma once
#include <sys/types.h>
// Shared helpers of the tests: temporary folders, the fake tool, small files.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace tavrix::test {

// The folder temporary files go in: TMPDIR, or /tmp when it is unset or empty.
std::string TempRoot();

// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() joined with a relative name.
  std::string operator/(const std::string& name) const;

 private:
  std::string path_;
};

// Makes `folder` the current folder for the object's life.
class CurrentDirGuard {
 public:
  explicit CurrentDirGuard(const std::string& folder);
  ~CurrentDirGuard();
  CurrentDirGuard(const CurrentDirGuard&) = delete;
  CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

 private:
  std::string previous_;
};

// Replaces PATH for the object's life; PATH is unset again if it was unset before.
class PathGuard {
 public:
  explicit PathGuard(const std::string& path);
  ~PathGuard();
  PathGuard(const PathGuard&) = delete;
  PathGuard& operator=(const PathGuard&) = delete;

 private:
  std::string previous_;
  bool hadPath_ = false;
};

// One run of the fake tool, as it logged it.
struct FakeRun {
  std::string name;               // the name it was run as (file name of argv[0]'s program)
  std::string workingFolder;      // its current folder
  std::vector<std::string> args;  // argv[1..]
};

// Copies the fake tool into `folder` under `name` (made executable) and returns its path.
// `script` (may be empty) is written beside it as name + ".script": the fake tool carries out
// its lines in order each time it runs (see tests/fakes/README.md for the commands).
// Every run appends to the log file FakeLogPath(folder).
std::string InstallFakeTool(const std::string& folder, const std::string& name,
                            const std::string& script = {});
// The log all fake tools of `folder` append to.
std::string FakeLogPath(const std::string& folder);
// The runs logged in `folder`, oldest first.
std::vector<FakeRun> ReadFakeRuns(const std::string& folder);

void WriteFile(const std::string& path, const std::string& bytes);
void WriteFileOfSize(const std::string& path, std::size_t size);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
// The text with every private name of the program's (".tavrix-<pid>-<unique>", and the private
// folders "<prefix>wavegain-XXXXXX") replaced by "<P>", for comparing names a step made up.
std::string MaskPrivateNames(std::string text);
// Whether a folder holds no file or folder with a private name of the program's.
bool NoPrivateNames(const std::string& folder);

// Names of the entries of a folder, sorted.
std::vector<std::string> ListFolder(const std::string& folder);

// Whether a real tool is on PATH. Without it a test skips, or fails when the variable CI is set.
bool RealToolAvailable(const std::string& program);
// Whether no process of this id is left (ended and reaped by its parent).
bool ProcessGone(pid_t pid);
// Whether the process has ended: gone, or a zombie its parent (perhaps the system's first
// process, which need not reap) has not reaped. Waits up to `seconds` for it.
bool ProcessEnds(pid_t pid, int seconds = 10);
// Waits (up to a minute) until a fake tool has written its process id and a newline to
// `pidFile`; -1 when it never did.
pid_t WaitForPidFile(const std::string& pidFile);

#define TAVRIX_REQUIRE_TOOL(program)                                 \
  do {                                                               \
    if (!::tavrix::test::RealToolAvailable(program)) {               \
      if (std::getenv("CI")) FAIL() << "missing tool " << (program); \
      GTEST_SKIP() << "missing tool " << (program);                  \
    }                                                                \
  } while (0)

// What ffprobe makes of a file: its length in seconds, nothing when unreadable.
std::optional<double> ProbedSeconds(const std::string& path);

}  // namespace tavrix::test
