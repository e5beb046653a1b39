#include "platform/Process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ToolOutput.h"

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

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The name as given, then without a trailing ".exe" in any case.
std::vector<std::string> NameVariants(const std::string& name) {
  std::vector<std::string> names{name};
  constexpr std::string_view kExe = ".exe";
  if (name.size() > kExe.size() &&
      EqualsNoCase(std::string_view(name).substr(name.size() - kExe.size()), kExe))
    names.push_back(name.substr(0, name.size() - kExe.size()));
  return names;
}

struct ChildPlan {
  std::string program;
  std::vector<char*> argv;
  std::string workingFolder;
  int stdinFd = -1;   // -1: keep the program's own
  int stdoutFd = -1;  // -1: keep the program's own
  int stderrFd = -1;  // -1: keep the program's own
  bool setNice = false;
  int niceness = 0;
  int errorPipe = -1;
};

// Child side: makes `fd` the standard descriptor `target` (kept across exec). -1 keeps the own.
bool Redirect(int fd, int target) {
  if (fd < 0) return true;
  if (fd == target) return fcntl(fd, F_SETFD, 0) == 0;  // dup2 onto itself would keep close-on-exec
  return dup2(fd, target) >= 0;
}

// Runs in the child between fork and exec: only async-signal-safe calls (setpriority is a bare
// system call, made directly).
[[noreturn]] void RunChild(const ChildPlan& plan) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &defaults, nullptr);

  int error = 0;
  if (!Redirect(plan.stdinFd, 0) || !Redirect(plan.stdoutFd, 1) || !Redirect(plan.stderrFd, 2)) error = errno;
  if (!error && !plan.workingFolder.empty() && chdir(plan.workingFolder.c_str()) != 0) error = errno;
  if (!error && plan.setNice) syscall(SYS_setpriority, PRIO_PROCESS, 0, plan.niceness);  // refusal keeps it
  if (!error) {
    // Nothing the program holds open is handed on, whoever opened it.
    syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    execve(plan.program.c_str(), plan.argv.data(), environ);
    error = errno;
  }
  while (write(plan.errorPipe, &error, sizeof error) < 0 && errno == EINTR) {
  }
  _exit(127);
}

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
  std::string own = OwnFolder();
  std::vector<std::string> folders{own, CurrentFolder(),
                                   own.empty() ? own : PathAppend(own, kAdaptersFolder)};
  if (const char* path = std::getenv("PATH")) {
    std::stringstream entries(path);
    for (std::string dir; std::getline(entries, dir, ':');) folders.push_back(dir.empty() ? "." : dir);
  }
  std::vector<std::string> names = NameVariants(name);
  for (const auto& folder : folders) {
    if (folder.empty()) continue;
    for (const auto& candidate : names) {
      std::string full = PathAppend(folder, candidate);
      if (IsExecutableFile(full)) return full;
    }
  }
  return std::nullopt;
}

void SetProcessNiceness(pid_t pid, std::optional<int> niceness) {
  if (pid > 0) setpriority(PRIO_PROCESS, pid, niceness.value_or(getpriority(PRIO_PROCESS, getpid())));
}

std::optional<pid_t> StartProcess(const std::vector<std::string>& args, const LaunchOptions& options) {
  if (args.empty()) return std::nullopt;
  std::optional<std::string> program = FindProgram(args[0]);
  if (!program) return std::nullopt;

  // Everything the child needs is prepared here, before the fork.
  ChildPlan plan;
  plan.program = MakeAbsolute(*program);  // the child changes folder before it starts the program
  std::vector<std::string> argStore = args;
  for (auto& a : argStore) plan.argv.push_back(a.data());
  plan.argv.push_back(nullptr);
  plan.workingFolder = options.workingFolder;
  int own = getpriority(PRIO_PROCESS, getpid());
  plan.niceness = options.niceness.value_or(own);
  plan.setNice = plan.niceness != own;

  Descriptors fds;
  if (!options.stdoutFile.empty()) {
    plan.stdoutFd = fds.Keep(CreateFileNoFollow(options.stdoutFile));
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

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  int readEnd = fds.Keep(pipeFds[0]);
  int writeEnd = pipeFds[1];
  plan.errorPipe = writeEnd;

  pid_t pid = fork();
  if (pid == 0) RunChild(plan);
  close(writeEnd);
  if (pid < 0) return std::nullopt;

  // The pipe closes without data when the exec succeeded; otherwise it carries the error.
  int error = 0;
  ssize_t n;
  while ((n = read(readEnd, &error, sizeof error)) < 0 && errno == EINTR) {
  }
  if (n > 0) {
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

void KillProcess(pid_t pid) {
  if (pid > 0) kill(pid, SIGKILL);
}

}  // namespace tavrix
