#pragma once
// Starting, waiting for and ending external programs.
#include <signal.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tavrix {

enum class ShowMode {
  Hidden,  // standard output and error to /dev/null
  Shown,   // standard output and error to the program's own standard error
  Kept,    // standard output and error into a pipe the caller reads (StartedProcess::output)
};

struct LaunchOptions {
  ShowMode show = ShowMode::Shown;
  std::optional<int> niceness;  // nothing: the program's own
  std::string workingFolder;    // empty: the program's own
  // Non-empty: standard output to this file (created, replaced); standard error stays the
  // program's own unless the mode is Kept.
  std::string stdoutFile;
  // With stdoutFile: the file is the program's own already and standard output goes after what it
  // holds (see OpenOwnFileForAppend) instead of replacing it.
  bool appendStdout = false;
  // Descriptors of the caller's that become the program's standard input, output and error,
  // ahead of what the fields above say (-1: as they say). 0, 1 and 2 hand on the caller's own.
  int stdinFd = -1;
  int stdoutFd = -1;
  int stderrFd = -1;
};

// Exit status of a tool adapter whose Debian tool is not installed; counts as not started.
inline constexpr int kToolMissingExitCode = 127;

// Exit code read for a tool ended by interruption (SIGINT, SIGTERM, SIGHUP).
inline constexpr int kInterruptedExitCode = -1073741510;

// The folder beside the program that holds the tool adapters.
inline constexpr const char* kAdaptersFolder = "adapters";
// Where an installed program's adapters are, from the folder above the program's (bin/).
inline constexpr const char* kInstalledAdaptersFolder = "lib/tavrix/adapters";

// Why a program could not be started: the system's error and the file it concerns (the name
// searched for when nothing was found).
struct StartFailure {
  int error = 0;
  std::string path;
  // The interpreter a script names when that is what could not be run; empty otherwise.
  std::string interpreter;
  // "Permission denied (/path/lame.exe)".
  std::string Text() const;
};

// A program started, or why it was not.
struct StartedProcess {
  pid_t pid = -1;
  int output = -1;  // ShowMode::Kept: the read end of the tool's output (the caller closes it)
  StartFailure failure;
  explicit operator bool() const { return pid > 0; }
};

// The running program's own file, and its folder with a trailing separator (empty when unknown).
std::string OwnProgramPath();
std::string OwnFolder();

// Finds the program named by the first word of a command line: with a '/' as given; otherwise in
// the program's own folder, the current folder, the adapters folder beside the program, the
// installed adapters folder, then each PATH entry; in each folder the name as given, then without a trailing
// ".exe" (any case). Must be an executable regular file.
std::optional<std::string> FindProgram(const std::string& name);

// Sets a running process's niceness (nothing: the program's own); refusals are ignored.
void SetProcessNiceness(pid_t pid, std::optional<int> niceness);

// Starts the program `program` (an absolute path; args[0] is what it gets as its name). The child
// runs in a process group of its own (its id is the process id) and is killed when the thread that
// started it ends, with the signal dispositions and mask at their defaults and an empty standard
// input.
StartedProcess LaunchProgram(const std::string& program, const std::vector<std::string>& args,
                             const LaunchOptions& options);
// LaunchProgram for the program args[0] names (found as FindProgram finds it).
StartedProcess LaunchProcess(const std::vector<std::string>& args, const LaunchOptions& options);

// The same, with only the process id (ShowMode::Kept is not for these).
std::optional<pid_t> StartProcess(const std::vector<std::string>& args, const LaunchOptions& options);
std::optional<pid_t> StartProgram(const std::string& program, const std::vector<std::string>& args,
                                  const LaunchOptions& options);

// Sets a signal's disposition for the whole program. The dispositions a started program must not
// inherit are worked out once, at the first start; a change made later goes through here so that
// they stay right.
int SetSignalAction(int sig, const struct sigaction& action);

// Blocks until the process has ended, without reaping it (its id stays reserved).
void WaitProcessEnded(pid_t pid);
// Reaps an ended process and returns its exit code mapped as designed: a normal exit gives its
// status (255 read as -1); SIGINT, SIGTERM or SIGHUP give kInterruptedExitCode; another signal
// gives minus the signal number.
int ReapProcess(pid_t pid);
// Asks a process and its group to end (SIGTERM), so that it can remove what it was writing.
void AskProcessToEnd(pid_t pid);
// Ends a process and its group at once (SIGKILL).
void KillProcess(pid_t pid);

}  // namespace tavrix
