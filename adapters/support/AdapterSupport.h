#pragma once
// What every tool adapter shares: its own name, handing the command line to a real tool of that
// name, running a Debian tool without a shell, naming a missing package, and output that appears
// under its final name only when complete.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::adapters {

// The exit status of an adapter whose Debian tool is not installed (the launcher's "not started").
inline constexpr int kMissingToolStatus = 127;

// The name the adapter was started as: the file name part of argv[0], lower case, without ".exe".
std::string AdapterName(const char* argv0);

// A program of this name (or name + ".exe") in a PATH folder that is neither this adapter itself
// nor in the adapters folder: a real tool, which stays authoritative over the adapter.
std::optional<std::string> FindRealTool(std::string_view name);

// Hands the argument list to `program` (args[0] is replaced by its path) in the current folder and
// returns its exit status (128 + signal when it was ended by one; kMissingToolStatus when it could
// not be started).
int PassThrough(const std::string& program, std::vector<std::string> args);

struct RunOptions {
  int stdinFd = -1;    // -1: the adapter's own standard input
  int stdoutFd = -1;   // -1: the adapter's own standard output
  bool quiet = false;  // the tool's standard output and error to /dev/null (stdoutFd still wins)
};

// Runs a Debian tool, found by FindRealTool(args[0]), without a shell and waits for it. Returns its
// exit status (128 + signal when ended by one), or nothing when the tool is not installed.
std::optional<int> RunTool(std::vector<std::string> args, const RunOptions& options = {});

// Prints "<adapter>: <tool> is not installed (Debian package <package>)" on standard error and
// returns kMissingToolStatus.
int MissingTool(std::string_view adapter, std::string_view tool, std::string_view package);

// Prints "<adapter>: <message>" on standard error and returns `status`.
int Fail(std::string_view adapter, std::string_view message, int status = 1);

// Runs a Debian tool like RunTool with its standard output captured (its standard error dropped);
// nothing when the tool is not installed or could not be run.
struct CapturedRun {
  int status = 0;
  std::string output;
};
std::optional<CapturedRun> CaptureTool(std::vector<std::string> args);

// A real tool of the adapter's own name, if there is one, run with the adapter's whole argument
// list: its exit status. Nothing when there is none and the adapter does the work itself.
std::optional<int> HandToRealTool(const std::string& adapter, const std::vector<std::string>& args);

// Temporary files (ScratchFile, StagedOutput) are removed too when the adapter is ended by SIGINT,
// SIGTERM or SIGHUP: the signal is passed on to every tool it started, which is killed when it has
// not ended within a second, and the files go once the tools are gone. Every tool it starts is
// ended with it, SIGKILL included.

// A hidden file created exclusively (not through a link) in `folder` with extension `ext` (no
// dot; may be empty); removed when the object goes. Empty path when it could not be created.
class ScratchFile {
 public:
  ScratchFile(const std::string& folder, const std::string& ext);
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile();
  const std::string& Path() const { return path_; }
  // Keeps the file: the destructor leaves it.
  void Release();

 private:
  std::string path_;
};

// A result file written under a temporary name beside its final path and renamed over it only by
// Commit; a StagedOutput that is not committed removes its temporary file.
class StagedOutput {
 public:
  explicit StagedOutput(std::string finalPath);
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;
  ~StagedOutput();

  // The name to write now (keeps the final name's extension, so tools that choose their format
  // by extension still do).
  const std::string& TempPath() const { return temp_; }
  const std::string& FinalPath() const { return final_; }
  // Renames the temporary file over the final path; false (and the temporary removed) when it
  // is missing or empty, or the rename fails.
  bool Commit();

 private:
  std::string final_;
  std::string temp_;
  bool committed_ = false;
};

}  // namespace tavrix::adapters
