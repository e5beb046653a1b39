#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace tavrix::test {

pid_t StartChild(const ChildSpec& spec) {
  std::vector<std::string> store = spec.argv;
  std::vector<char*> raw;
  raw.reserve(store.size() + 1);
  for (std::string& a : store) raw.push_back(a.data());
  raw.push_back(nullptr);
  const pid_t pid = fork();
  // Set on both sides, so the group exists whichever runs first.
  if (pid > 0 && spec.ownGroup) setpgid(pid, pid);
  if (pid != 0) return pid;

  if (spec.ownGroup) setpgid(0, 0);
  const int in = spec.stdinFile.empty() ? 0 : open(spec.stdinFile.c_str(), O_RDONLY);
  const int out = open(spec.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err =
      spec.stderrFile.empty() ? 2 : open(spec.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0 || (!spec.folder.empty() && chdir(spec.folder.c_str()) != 0)) _exit(126);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  if (spec.path) setenv("PATH", spec.path->c_str(), 1);
  for (const auto& [name, value] : spec.env) setenv(name.c_str(), value.c_str(), 1);
  if (spec.fileSizeLimit) {
    // A write past the limit then fails with EFBIG instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{*spec.fileSizeLimit, *spec.fileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  execvp(raw[0], raw.data());
  _exit(127);
}

ChildEnd WaitChild(pid_t pid) {
  ChildEnd end;
  if (pid < 0) return end;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) end.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

}  // namespace tavrix::test
