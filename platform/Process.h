#pragma once
// Starting, waiting for and ending external programs.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tavrix {

enum class ShowMode {
  Hidden,  // standard output and error to /dev/null
  Shown,   // standard output and error to the program's own standard error
};

struct LaunchOptions {
  ShowMode show = ShowMode::Shown;
  std::optional<int> niceness;  // nothing: the program's own
  std::string workingFolder;    // empty: the program's own
  std::string stdoutFile;       // non-empty: standard output to this file (created, replaced)
  // With stdoutFile: the file is the program's own already and standard output goes after what it
  // holds (see OpenOwnFileForAppend) instead of replacing it.
  bool appendStdout = false;
  // Descriptors of the caller's that become the program's standard input, output and error,
  // ahead of what the fields above say (-1: as they say). 0, 1 and 2 hand on the caller's own.
  int stdinFd = -1;
  int stdoutFd = -1;
  int stderrFd = -1;
  // The program is killed when the thread that started it ends (a tool adapter's substitutes end
  // with the adapter, however it ends).
  bool dieWithParent = false;
};

// Exit status of a tool adapter whose Debian tool is not installed; counts as not started.
inline constexpr int kToolMissingExitCode = 127;

// Exit code read for a tool ended by interruption (SIGINT, SIGTERM, SIGHUP).
inline constexpr int kInterruptedExitCode = -1073741510;

// The folder beside the program that holds the tool adapters.
inline constexpr const char* kAdaptersFolder = "adapters";

// The running program's own file, and its folder with a trailing separator (empty when unknown).
std::string OwnProgramPath();
std::string OwnFolder();

// Finds the program named by the first word of a command line: with a '/' as given; otherwise in
// the program's own folder, the current folder, the adapters folder beside the program, then each
// PATH entry; in each folder the name as given, then without a trailing ".exe" (any case). Must be
// an executable regular file.
std::optional<std::string> FindProgram(const std::string& name);

// Sets a running process's niceness (nothing: the program's own); refusals are ignored.
void SetProcessNiceness(pid_t pid, std::optional<int> niceness);

// Starts the program named by args[0] with the given arguments. Returns the process id, or
// nothing when it cannot be found or started.
std::optional<pid_t> StartProcess(const std::vector<std::string>& args, const LaunchOptions& options);
// StartProcess with the program already found: `program` is an absolute path, args[0] is what the
// program gets as its name.
std::optional<pid_t> StartProgram(const std::string& program, const std::vector<std::string>& args,
                                  const LaunchOptions& options);

// Blocks until the process has ended, without reaping it (its id stays reserved).
void WaitProcessEnded(pid_t pid);
// Reaps an ended process and returns its exit code mapped as designed: a normal exit gives its
// status (255 read as -1); SIGINT, SIGTERM or SIGHUP give kInterruptedExitCode; another signal
// gives minus the signal number.
int ReapProcess(pid_t pid);
// Asks a process to end (SIGTERM), so that it can remove what it was writing.
void AskProcessToEnd(pid_t pid);
// Ends a process at once (SIGKILL).
void KillProcess(pid_t pid);

}  // namespace tavrix
