#pragma once
// Starting a program from a test without a shell: its folder, PATH, environment, a file-size
// limit, and where its standard output and error go.
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrix::test {

struct ChildSpec {
  std::vector<std::string> argv;                         // argv[0]: a path, or a name looked up on PATH
  std::string folder;                                    // empty: the current one
  std::optional<std::string> path;                       // PATH in the child; the test's own when unset
  std::vector<std::pair<std::string, std::string>> env;  // set in the child only
  std::optional<unsigned long> fileSizeLimit;            // RLIMIT_FSIZE in bytes, SIGXFSZ ignored
  std::string stdoutFile = "/dev/null";                  // created or truncated
  std::string stderrFile;                                // empty: the test's own standard error
  std::string stdinFile;                                 // empty: the test's own standard input
  bool ownGroup = false;                                 // a process group of its own (for kill(-pid))
};

// Forks and runs the program; exit status 127 when it cannot be started, 126 when the set-up of
// its files or folder fails. -1 when there is no child.
pid_t StartChild(const ChildSpec& spec);

struct ChildEnd {
  int status = -1;  // the exit status; -1 when it did not exit normally
  int signal = 0;   // the signal that ended it, if one did
};

ChildEnd WaitChild(pid_t pid);

}  // namespace tavrix::test
