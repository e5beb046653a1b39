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

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/Files.h"
#include "platform/Paths.h"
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
  pid_t parent = 0;  // to find out whether the parent went before the death signal was set
  // Written by the child only when it fails before or at exec; it shares our memory until then.
  volatile int error = 0;
};

// The signals whose disposition a child sets back to the default: the ones this program ignores
// (exec would keep them ignored) or handles (a handler must not run in the borrowed memory). Bit
// n-1 of word (n-1)/64 stands for signal n.
constexpr int kSignalWords = (NSIG + 63) / 64;
std::atomic<std::uint64_t> signalsToReset[kSignalWords];
std::once_flag signalsScanned;

bool NotDefault(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) != 0 || action.sa_handler != SIG_DFL;
}

void MarkSignal(int sig, bool reset) {
  const std::uint64_t bit = std::uint64_t{1} << ((sig - 1) % 64);
  if (reset)
    signalsToReset[(sig - 1) / 64].fetch_or(bit);
  else
    signalsToReset[(sig - 1) / 64].fetch_and(~bit);
}

void ScanSignals() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig == SIGKILL || sig == SIGSTOP) continue;
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) == 0 && NotDefault(current)) MarkSignal(sig, true);
  }
}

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
  for (int word = 0; word < kSignalWords; ++word) {
    for (std::uint64_t bits = signalsToReset[word].load(std::memory_order_relaxed); bits != 0;
         bits &= bits - 1)
      sigaction(word * 64 + __builtin_ctzll(bits) + 1, &defaults, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  int error = 0;
  // A group of its own, so that ending the tool reaches whatever it started; and it goes with us
  // however we end. Should we have gone already, it would not be told: it does not start at all.
  syscall(SYS_setpgid, 0, 0);
  syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
  if (syscall(SYS_getppid) != plan.parent) error = ESRCH;
  if (!error && (!Redirect(plan.stdinFd, 0) || !Redirect(plan.stdoutFd, 1) || !Redirect(plan.stderrFd, 2)))
    error = errno;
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
// posix_spawn cannot set the niceness or the death signal before the program runs. Kept apart so
// that nothing of the caller's frame lives across the two returns; RunChild makes only bare
// system calls.
__attribute__((noinline)) pid_t SpawnChild(ChildPlan& plan) {
  pid_t pid = vfork();           // NOLINT(clang-analyzer-security.insecureAPI.vfork)
  if (pid == 0) RunChild(plan);  // NOLINT(clang-analyzer-unix.Vfork)
  return pid;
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
  // Hands `fd` to the caller: it is no longer closed here.
  int Release(int fd) {
    for (int& kept : fds_)
      if (kept == fd) kept = -1;
    return fd;
  }

 private:
  std::vector<int> fds_;
};

StartedProcess Failed(int error, std::string path) {
  StartedProcess failed;
  failed.failure.error = error;
  failed.failure.path = std::move(path);
  return failed;
}

// A script whose interpreter cannot be run fails as if it were the script itself: name the
// interpreter its first line gives.
std::string InterpreterOf(const std::string& program) {
  const int fd = OpenCloExec(program.c_str(), O_RDONLY);
  if (fd < 0) return {};
  char head[256];
  const ssize_t n = read(fd, head, sizeof head - 1);
  close(fd);
  if (n < 3 || head[0] != '#' || head[1] != '!') return {};
  std::string line(head + 2, static_cast<std::size_t>(n - 2));
  line = line.substr(0, line.find('\n'));
  const std::size_t begin = line.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  return line.substr(begin, line.find_first_of(" \t", begin) - begin);
}

}  // namespace

std::string StartFailure::Text() const {
  std::string text = std::strerror(error);
  if (!interpreter.empty()) return text + " (interpreter " + interpreter + " of " + path + ")";
  return text + " (" + path + ")";
}

int SetSignalAction(int sig, const struct sigaction& action) {
  std::call_once(signalsScanned, ScanSignals);
  const int done = sigaction(sig, &action, nullptr);
  if (done == 0 && sig > 0 && sig < NSIG) MarkSignal(sig, NotDefault(action));
  return done;
}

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

StartedProcess LaunchProcess(const std::vector<std::string>& args, const LaunchOptions& options) {
  if (args.empty()) return Failed(EINVAL, {});
  ProgramLookup found =
      LookUpProgram(args[0], ProgramFolders(OwnFolder(), CurrentFolder(), std::getenv("PATH")));
  if (!found.path) return Failed(found.error, found.candidate);
  return LaunchProgram(MakeAbsolute(*found.path), args, options);
}

StartedProcess LaunchProgram(const std::string& program, const std::vector<std::string>& args,
                             const LaunchOptions& options) {
  if (args.empty() || program.empty()) return Failed(EINVAL, program);
  std::call_once(signalsScanned, ScanSignals);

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
  plan.parent = getpid();

  Descriptors fds;
  int output = -1;
  int outputEnd = -1;  // what the tool writes its output into
  switch (options.show) {
    case ShowMode::Hidden:
      outputEnd = fds.Keep(OpenCloExec("/dev/null", O_WRONLY));
      break;
    case ShowMode::Shown:
      outputEnd = 2;
      break;
    case ShowMode::Kept: {
      int ends[2];
      if (pipe2(ends, O_CLOEXEC) != 0) return Failed(errno, program);
      output = fds.Keep(ends[0]);
      outputEnd = fds.Keep(ends[1]);
      break;
    }
  }
  if (outputEnd < 0) return Failed(errno, "/dev/null");
  // Standard input is empty: in a process group of its own, a tool reading the terminal would be
  // stopped.
  plan.stdinFd = fds.Keep(OpenCloExec("/dev/null", O_RDONLY));
  if (plan.stdinFd < 0) return Failed(errno, "/dev/null");
  if (!options.stdoutFile.empty()) {
    plan.stdoutFd = fds.Keep(options.appendStdout ? OpenOwnFileForAppend(options.stdoutFile)
                                                  : CreateFileNoFollow(options.stdoutFile));
    if (plan.stdoutFd < 0) return Failed(errno, options.stdoutFile);
    // The redirected variant keeps the program's own standard error, unless it is to be kept.
    if (options.show == ShowMode::Kept) plan.stderrFd = outputEnd;
  } else {
    plan.stdoutFd = plan.stderrFd = outputEnd;
  }

  if (options.stdinFd >= 0) plan.stdinFd = options.stdinFd;
  if (options.stdoutFd >= 0) plan.stdoutFd = options.stdoutFd;
  if (options.stderrFd >= 0) plan.stderrFd = options.stderrFd;

  pid_t pid;
  {
    BlockedSignals blocked;
    pid = SpawnChild(plan);
  }
  if (pid < 0) return Failed(errno, program);
  if (plan.error != 0) {
    // The child ended before or at exec; it is ours to reap.
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    StartedProcess failed = Failed(plan.error, program);
    if (plan.error == ENOENT || plan.error == ENOEXEC || plan.error == EACCES)
      failed.failure.interpreter = InterpreterOf(program);
    return failed;
  }
  StartedProcess started;
  started.pid = pid;
  started.output = output < 0 ? -1 : fds.Release(output);
  return started;
}

std::optional<pid_t> StartProcess(const std::vector<std::string>& args, const LaunchOptions& options) {
  if (options.show == ShowMode::Kept) return std::nullopt;
  const StartedProcess started = LaunchProcess(args, options);
  if (!started) return std::nullopt;
  return started.pid;
}

std::optional<pid_t> StartProgram(const std::string& program, const std::vector<std::string>& args,
                                  const LaunchOptions& options) {
  if (options.show == ShowMode::Kept) return std::nullopt;
  const StartedProcess started = LaunchProgram(program, args, options);
  if (!started) return std::nullopt;
  return started.pid;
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

namespace {

// The tool's whole group; the process alone where it is not a group's leader.
void SignalGroup(pid_t pid, int sig) {
  if (pid <= 0) return;
  if (kill(-pid, sig) != 0) kill(pid, sig);
}

}  // namespace

void AskProcessToEnd(pid_t pid) {
  SignalGroup(pid, SIGTERM);
}

void KillProcess(pid_t pid) {
  SignalGroup(pid, SIGKILL);
}

}  // namespace tavrix
