#include "platform/Process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ToolOutput.h"
#include "platform/ProgramSearch.h"

extern char** environ;

namespace tavrix {

std::string OwnProgramPath() {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

std::string OwnFolder() {
  std::string own = OwnProgramPath();
  return own.empty() ? own : FolderPart(own);
}

namespace {

struct ChildPlan {
  std::string program;
  std::vector<char*> argv;
  std::string workingFolder;
  int stdinFd = -1;   // -1: keep the program's own
  int stdoutFd = -1;  // -1: keep the program's own
  int stderrFd = -1;  // -1: keep the program's own
  bool setNice = false;
  int niceness = 0;
  pid_t deathSignalParent = 0;  // not 0: killed when this process's starting thread ends
  // Signals whose disposition the child sets back to the default: the ones this program ignores
  // (exec would keep them ignored) or handles (a handler must not run in the borrowed memory).
  std::vector<int> resetSignals;
  // Written by the child only when it fails before or at exec; it shares our memory until then.
  volatile int error = 0;
};

// Child side: makes `fd` the standard descriptor `target` (kept across exec). -1 keeps the own.
bool Redirect(int fd, int target) {
  if (fd < 0) return true;
  if (fd == target)
    return syscall(SYS_fcntl, fd, F_SETFD, 0) == 0;  // dup2 onto itself would keep close-on-exec
  return syscall(SYS_dup2, fd, target) >= 0;
}

// Runs in the child between vfork and exec. The child borrows this thread's memory and stack
// until exec, so it only reads the plan, makes bare system calls and reports through
// plan.error; every signal stays blocked until the dispositions are back to the default.
[[noreturn]] void RunChild(ChildPlan& plan) {
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  for (int sig : plan.resetSignals) sigaction(sig, &defaults, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  int error = 0;
  if (plan.deathSignalParent != 0) {
    syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
    if (syscall(SYS_getppid) != plan.deathSignalParent) syscall(SYS_exit_group, 127);  // gone already
  }
  if (!Redirect(plan.stdinFd, 0) || !Redirect(plan.stdoutFd, 1) || !Redirect(plan.stderrFd, 2)) error = errno;
  if (!error && !plan.workingFolder.empty() && syscall(SYS_chdir, plan.workingFolder.c_str()) != 0)
    error = errno;
  if (!error && plan.setNice) syscall(SYS_setpriority, PRIO_PROCESS, 0, plan.niceness);  // refusal keeps it
  if (!error) {
    // Nothing the program holds open is handed on, whoever opened it.
    syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    syscall(SYS_execve, plan.program.c_str(), plan.argv.data(), environ);
    error = errno;
  }
  plan.error = error != 0 ? error : EINVAL;
  syscall(SYS_exit_group, 127);
  __builtin_unreachable();
}

// vfork costs the same however much memory the program holds (fork copies its page tables).
// posix_spawn cannot set the niceness before the program runs. Kept apart so that nothing of the
// caller's frame lives across the two returns; RunChild makes only bare system calls.
__attribute__((noinline)) pid_t SpawnChild(ChildPlan& plan) {
  pid_t pid = vfork();           // NOLINT(clang-analyzer-security.insecureAPI.vfork)
  if (pid == 0) RunChild(plan);  // NOLINT(clang-analyzer-unix.Vfork)
  return pid;
}

// The signals that are ignored or handled here now; the rest already are at the default.
std::vector<int> SignalsToReset() {
  std::vector<int> signals;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig == SIGKILL || sig == SIGSTOP) continue;
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) signals.push_back(sig);
  }
  return signals;
}

// Blocks every signal of the calling thread for its lifetime.
class BlockedSignals {
 public:
  BlockedSignals() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved_);
  }
  ~BlockedSignals() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  BlockedSignals(const BlockedSignals&) = delete;
  BlockedSignals& operator=(const BlockedSignals&) = delete;

 private:
  sigset_t saved_;
};

int OpenCloExec(const char* path, int flags) {
  return open(path, flags | O_CLOEXEC);
}

class Descriptors {
 public:
  ~Descriptors() {
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  int Keep(int fd) {
    fds_.push_back(fd);
    return fd;
  }

 private:
  std::vector<int> fds_;
};

}  // namespace

std::optional<std::string> FindProgram(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find(kPathSeparator) != std::string::npos) {
    if (IsExecutableFile(name)) return name;
    return std::nullopt;
  }
  return FindInFolders(name, ProgramFolders(OwnFolder(), CurrentFolder(), std::getenv("PATH")));
}

void SetProcessNiceness(pid_t pid, std::optional<int> niceness) {
  if (pid > 0) setpriority(PRIO_PROCESS, pid, niceness.value_or(getpriority(PRIO_PROCESS, getpid())));
}

std::optional<pid_t> StartProcess(const std::vector<std::string>& args, const LaunchOptions& options) {
  if (args.empty()) return std::nullopt;
  std::optional<std::string> program = FindProgram(args[0]);
  if (!program) return std::nullopt;
  return StartProgram(MakeAbsolute(*program), args, options);
}

std::optional<pid_t> StartProgram(const std::string& program, const std::vector<std::string>& args,
                                  const LaunchOptions& options) {
  if (args.empty() || program.empty()) return std::nullopt;

  // Everything the child needs is prepared here, before the vfork.
  ChildPlan plan;
  plan.program = program;
  std::vector<std::string> argStore = args;
  for (auto& a : argStore) plan.argv.push_back(a.data());
  plan.argv.push_back(nullptr);
  plan.workingFolder = options.workingFolder;
  int own = getpriority(PRIO_PROCESS, getpid());
  plan.niceness = options.niceness.value_or(own);
  plan.setNice = plan.niceness != own;

  Descriptors fds;
  if (!options.stdoutFile.empty()) {
    plan.stdoutFd = fds.Keep(options.appendStdout ? OpenOwnFileForAppend(options.stdoutFile)
                                                  : CreateFileNoFollow(options.stdoutFile));
    if (plan.stdoutFd < 0) return std::nullopt;
  } else {
    plan.stdinFd = fds.Keep(OpenCloExec("/dev/null", O_RDONLY));
    if (plan.stdinFd < 0) return std::nullopt;
    if (options.show == ShowMode::Hidden || !ShownToolOutputPassed()) {
      plan.stdoutFd = plan.stderrFd = fds.Keep(OpenCloExec("/dev/null", O_WRONLY));
      if (plan.stdoutFd < 0) return std::nullopt;
    } else {
      plan.stdoutFd = 2;
    }
  }

  if (options.stdinFd >= 0) plan.stdinFd = options.stdinFd;
  if (options.stdoutFd >= 0) plan.stdoutFd = options.stdoutFd;
  if (options.stderrFd >= 0) plan.stderrFd = options.stderrFd;
  if (options.dieWithParent) plan.deathSignalParent = getpid();

  plan.resetSignals = SignalsToReset();

  pid_t pid;
  {
    BlockedSignals blocked;
    pid = SpawnChild(plan);
  }
  if (pid < 0) return std::nullopt;
  if (plan.error != 0) {
    // The child ended before or at exec; it is ours to reap.
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
  }
  return pid;
}

void WaitProcessEnded(pid_t pid) {
  siginfo_t info;
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
}

int ReapProcess(pid_t pid) {
  struct SignalCode {
    int signal;
    int code;
  };
  static constexpr SignalCode kInterruptions[] = {
      {SIGINT, kInterruptedExitCode}, {SIGTERM, kInterruptedExitCode}, {SIGHUP, kInterruptedExitCode}};

  int status = 0;
  pid_t done;
  while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (done != pid) return -1;
  if (WIFEXITED(status)) {
    int code = WEXITSTATUS(status);
    return code == 255 ? -1 : code;
  }
  if (WIFSIGNALED(status)) {
    int sig = WTERMSIG(status);
    for (const auto& entry : kInterruptions)
      if (entry.signal == sig) return entry.code;
    return -sig;
  }
  return -1;
}

void AskProcessToEnd(pid_t pid) {
  if (pid > 0) kill(pid, SIGTERM);
}

void KillProcess(pid_t pid) {
  if (pid > 0) kill(pid, SIGKILL);
}

}  // namespace tavrix
