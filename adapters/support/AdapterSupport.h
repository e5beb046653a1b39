#pragma once
// What every tool adapter shares: its own name, handing the command line to a real tool of that
// name, running a Debian tool without a shell, naming a missing package or why a tool would not
// start, refusing an output that is its input, and output that appears under its final name only
// when complete.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/support/RealTool.h"
#include "adapters/support/StagedFiles.h"
#include "platform/Process.h"

namespace tavrix::adapters {

// The exit status of an adapter whose Debian tool is not installed or would not start (the
// launcher's "not started").
inline constexpr int kMissingToolStatus = kToolMissingExitCode;
// The exit status of an argument list the adapter does not take: a failure for every step (1 is
// success for some encoders). The taggers keep their own table of statuses (TaggerStatus.h).
inline constexpr int kUsageStatus = 2;

// The exit status of an adapter whose tool failed with `status`: at least 2, which every step
// reads as a failure (1 is success for some encoders).
inline constexpr int ToolFailed(int status) {
  return status >= 2 ? status : 2;
}

// `name` without a trailing ".exe" (any case).
std::string WithoutExe(std::string name);

// The name the adapter was started as: the file name part of argv[0], lower case, without ".exe".
std::string AdapterName(const char* argv0);

// Makes the adapter end with the process that started it, passing the end on to its tools as it
// does for SIGTERM (see below).
void DieWithParent();

struct RunOptions {
  int stdinFd = -1;           // -1: /dev/null
  int stdoutFd = -1;          // -1: the adapter's own standard output
  int stderrFd = -1;          // -1: the adapter's own standard error
  bool quiet = false;         // the tool's standard output and error to /dev/null (the fds above still win)
  std::string workingFolder;  // empty: the adapter's own
};

// A tool's exit status (128 + signal when ended by one), or why it could not be started.
struct ToolExit {
  std::optional<int> status;
  // Without a status: why. A tool that is not installed is ENOENT for its bare name.
  StartFailure failure;
  explicit operator bool() const { return status.has_value(); }
  int operator*() const { return *status; }
};

// Runs a Debian tool, found as LookUpTool(args[0]) finds it, without a shell and waits for it.
ToolExit RunTool(std::vector<std::string> args, const RunOptions& options = {});

// Runs `program` (a path) with `args` (args[0] is what it gets as its name) and waits for it.
ToolExit RunProgram(const std::string& program, const std::vector<std::string>& args,
                    const RunOptions& options);

// Whether a start failed because nothing of the name was found, rather than a file standing
// there that would not start.
bool NotInstalled(const StartFailure& failure);

// Why `tool` did not run, on standard error, and kMissingToolStatus (the launcher's "not
// started" either way): "<adapter>: <tool> is not installed (Debian package <package>)" when
// it was not found, the package being the one kDebianTools (DebianTools.h) names; otherwise
// "<adapter>: <tool> could not be started: <reason>".
int NotStarted(std::string_view adapter, std::string_view tool, const StartFailure& failure);
// NotStarted for a tool that was not found.
int MissingTool(std::string_view adapter, std::string_view tool);

// Prints "<adapter>: <message>" on standard error.
void Say(std::string_view adapter, std::string_view message);
// Say, returning `status`.
int Fail(std::string_view adapter, std::string_view message, int status);

// Prints the usage text and returns kUsageStatus.
int Usage(std::string_view adapter, std::string_view usage);

// When `output` names the file `input` names (the same path, or the same existing file by
// device and inode), a message and `status`: nothing is written and the input is untouched.
std::optional<int> RefuseSameFile(std::string_view adapter, const std::string& input,
                                  const std::string& output, int status);

// Runs a Debian tool like RunTool with its standard output captured (its standard error dropped).
struct CapturedRun : ToolExit {
  std::string output;
};
CapturedRun CaptureTool(std::vector<std::string> args);
// The same with the tool's standard error captured and its standard output dropped.
CapturedRun CaptureToolErrors(std::vector<std::string> args);

// RunTool with the tool's standard error passed on to the adapter's and kept in `errors`.
ToolExit RunToolReadingErrors(std::vector<std::string> args, const RunOptions& options, std::string& errors);

// Everything `fd` gives until its end.
std::string ReadToEnd(int fd);

// Temporary files (ScratchFile, StagedOutput) are removed too when the adapter is ended by SIGINT,
// SIGTERM or SIGHUP: the signal is passed on to every tool it started, which is killed when it has
// not ended within a second, and the files go once the tools are gone. Every tool it starts is
// ended with it, SIGKILL included.

}  // namespace tavrix::adapters
