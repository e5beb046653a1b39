#include "adapters/support/AdapterSupport.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"

namespace tavrix::adapters {

namespace {

bool IsExecutableFile(const std::string& path, struct stat& st) {
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The tools running now and the temporary files alive now. A signal that ends the adapter
// (SIGINT from the terminal, SIGTERM, SIGHUP) is passed on to the tools, which get a moment to end
// on their own before they are killed; once they are gone (none writes on or creates a file
// again) the files are removed. Only SIGKILL leaves them. A tool's id is listed until it has
// ended and before it is reaped, so the handler never signals an id that could have been reused.
constexpr std::size_t kChildSlots = 8;
std::array<std::atomic<pid_t>, kChildSlots> liveChildren{};
constexpr std::size_t kTempSlots = 8;
std::array<std::atomic<const char*>, kTempSlots> liveTemps{};

constexpr int kChildGraceSteps = 100;
constexpr timespec kChildGraceStep{0, 10'000'000};  // 10 ms

// Signal handler side: passes `signal` on to the child, waits a bounded while, then kills it.
void EndChild(pid_t child, int signal) {
  kill(child, signal);
  for (int step = 0; step < kChildGraceSteps; ++step) {
    const pid_t done = waitpid(child, nullptr, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) return;
    nanosleep(&kChildGraceStep, nullptr);
  }
  kill(child, SIGKILL);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

extern "C" void RemoveTempsAndEnd(int signal) {
  for (auto& slot : liveChildren) {
    const pid_t child = slot.load();
    if (child > 0) EndChild(child, signal);
  }
  for (auto& slot : liveTemps)
    if (const char* path = slot.load()) unlink(path);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Blocks the ending signals for the object's life, so a child is listed before the handler can
// run.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kEndingSignals) sigaddset(&set, signal);
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
  const sigset_t& saved() const { return saved_; }

 private:
  sigset_t saved_;
};

void CatchEndingSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal : kEndingSignals) {
    struct sigaction old {};
    sigaction(signal, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // the caller wants this one ignored
    struct sigaction action {};
    action.sa_handler = RemoveTempsAndEnd;
    // One ending at a time: a second signal waits until the first has ended the adapter.
    sigemptyset(&action.sa_mask);
    for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    sigaction(signal, &action, nullptr);
  }
}

void ListChild(pid_t pid) {
  for (auto& slot : liveChildren) {
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, pid)) return;
  }
}

void UnlistChild(pid_t pid) {
  for (auto& slot : liveChildren) {
    pid_t mine = pid;
    if (slot.compare_exchange_strong(mine, 0)) return;
  }
}

int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return 1;
}

// Waits for the child to end, takes it off the list, then reaps it.
int WaitFor(pid_t pid) {
  siginfo_t info;
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  UnlistChild(pid);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  return StatusOf(status);
}

// Starts `program` with `args`; nothing when it could not be started. An ending signal is passed
// on to the child (see RemoveTempsAndEnd), and the child dies with the adapter too (the launcher
// kills a tool that outlives its grace, and SIGKILL cannot be passed on), so no substitute writes
// on after the program gave up on it.
std::optional<pid_t> Spawn(const std::string& program, const std::vector<std::string>& args,
                           const RunOptions& options) {
  std::vector<std::string> store = args;
  std::vector<char*> argv;
  argv.reserve(store.size() + 1);
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);

  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0) return std::nullopt;
  CatchEndingSignals();
  const pid_t parent = getpid();
  EndingSignalsHeld held;
  const pid_t pid = fork();
  if (pid == 0) {
    // The handler is the adapter's, not the tool's: back to the default before anything arrives.
    for (int signal : kEndingSignals) {
      struct sigaction current {};
      if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == RemoveTempsAndEnd)
        std::signal(signal, SIG_DFL);
    }
    sigprocmask(SIG_SETMASK, &held.saved(), nullptr);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(kMissingToolStatus);
    if (options.stdinFd >= 0) dup2(options.stdinFd, 0);
    if (options.quiet) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
    }
    if (options.stdoutFd >= 0) dup2(options.stdoutFd, 1);
    execv(program.c_str(), argv.data());
    const int error = errno;
    (void)!write(errorPipe[1], &error, sizeof error);
    _exit(kMissingToolStatus);
  }
  close(errorPipe[1]);
  if (pid < 0) {
    close(errorPipe[0]);
    return std::nullopt;
  }
  ListChild(pid);
  int error = 0;
  ssize_t n = 0;
  while ((n = read(errorPipe[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(errorPipe[0]);
  if (n > 0) {
    WaitFor(pid);
    return std::nullopt;
  }
  return pid;
}

void RegisterTemp(const std::string& path) {
  if (path.empty()) return;
  CatchEndingSignals();
  for (auto& slot : liveTemps) {
    const char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, path.c_str())) return;
  }
}

void UnregisterTemp(const std::string& path) {
  if (path.empty()) return;
  for (auto& slot : liveTemps) {
    const char* mine = path.c_str();
    if (slot.compare_exchange_strong(mine, nullptr)) return;
  }
}

// Creates a hidden file in `folder` exclusively and without following a link, so a tool told to
// write there writes into our file. Empty when the folder refuses.
std::string CreateHiddenFile(const std::string& folder, const std::string& ext) {
  static std::atomic<unsigned> counter{0};
  const std::string base = folder + ".tavrix-" + std::to_string(getpid()) + "-";
  for (;;) {
    std::string path = base + std::to_string(counter.fetch_add(1)) + (ext.empty() ? "" : "." + ext);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
}

}  // namespace

std::string AdapterName(const char* argv0) {
  std::string name = FileNamePart(argv0 ? argv0 : "");
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  constexpr std::string_view kExe = ".exe";
  if (name.size() > kExe.size() && name.ends_with(kExe)) name.resize(name.size() - kExe.size());
  return name;
}

std::optional<std::string> FindRealTool(std::string_view name) {
  if (name.empty()) return std::nullopt;
  struct stat self {};
  bool haveSelf = stat("/proc/self/exe", &self) == 0;
  std::string own = OwnFolder();
  std::string adaptersFolder = own.empty() ? own : AddSeparator(PathAppend(own, kAdaptersFolder));
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;

  std::vector<std::string> names{std::string(name), std::string(name) + ".exe"};
  std::vector<std::string> seen;
  std::stringstream entries(path);
  for (std::string dir; std::getline(entries, dir, ':');) {
    if (dir.empty()) dir = ".";
    std::string folder = AddSeparator(MakeAbsolute(dir));
    if (!own.empty() && (SameFile(folder, own) || SameFile(folder, adaptersFolder))) continue;
    bool repeated = false;
    for (const auto& s : seen) repeated = repeated || s == folder;
    if (repeated) continue;
    seen.push_back(folder);
    for (const auto& candidate : names) {
      std::string full = folder + candidate;
      struct stat st {};
      if (!IsExecutableFile(full, st)) continue;
      if (haveSelf && st.st_dev == self.st_dev && st.st_ino == self.st_ino) continue;
      return full;
    }
  }
  return std::nullopt;
}

int PassThrough(const std::string& program, std::vector<std::string> args) {
  if (args.empty()) args.emplace_back();
  args[0] = program;
  std::optional<pid_t> pid = Spawn(program, args, {});
  if (!pid) return kMissingToolStatus;
  return WaitFor(*pid);
}

std::optional<int> RunTool(std::vector<std::string> args, const RunOptions& options) {
  if (args.empty()) return std::nullopt;
  std::optional<std::string> program = FindRealTool(args[0]);
  if (!program) return std::nullopt;
  std::optional<pid_t> pid = Spawn(*program, args, options);
  if (!pid) return std::nullopt;
  return WaitFor(*pid);
}

int MissingTool(std::string_view adapter, std::string_view tool, std::string_view package) {
  std::fprintf(stderr, "%.*s: %.*s is not installed (Debian package %.*s)\n",
               static_cast<int>(adapter.size()), adapter.data(), static_cast<int>(tool.size()), tool.data(),
               static_cast<int>(package.size()), package.data());
  return kMissingToolStatus;
}

int Fail(std::string_view adapter, std::string_view message, int status) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(adapter.size()), adapter.data(),
               static_cast<int>(message.size()), message.data());
  return status;
}

StagedOutput::StagedOutput(std::string finalPath) : final_(std::move(finalPath)) {
  // Ending in the final name's extension so a tool that picks its format by the extension still does.
  temp_ = CreateHiddenFile(FolderPart(final_), ExtensionOf(FileNamePart(final_)));
  RegisterTemp(temp_);
}

StagedOutput::~StagedOutput() {
  UnregisterTemp(temp_);
  if (!committed_ && !temp_.empty()) unlink(temp_.c_str());
}

std::optional<CapturedRun> CaptureTool(std::vector<std::string> args) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  std::optional<std::string> program = args.empty() ? std::nullopt : FindRealTool(args[0]);
  std::optional<pid_t> pid;
  if (program) {
    RunOptions options;
    options.quiet = true;
    options.stdoutFd = fds[1];
    pid = Spawn(*program, args, options);
  }
  close(fds[1]);
  CapturedRun run;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (!pid) return std::nullopt;
  run.status = WaitFor(*pid);
  return run;
}

std::optional<int> HandToRealTool(const std::string& adapter, const std::vector<std::string>& args) {
  std::optional<std::string> real = FindRealTool(adapter);
  if (!real) return std::nullopt;
  return PassThrough(*real, args);
}

ScratchFile::ScratchFile(const std::string& folder, const std::string& ext)
    : path_(CreateHiddenFile(folder, ext)) {
  RegisterTemp(path_);
}

ScratchFile::~ScratchFile() {
  UnregisterTemp(path_);
  if (!path_.empty()) unlink(path_.c_str());
}

void ScratchFile::Release() {
  UnregisterTemp(path_);
  path_.clear();
}

bool StagedOutput::Commit() {
  std::optional<std::uint64_t> size = FileSize(temp_);
  if (!size || *size == 0 || !ReplaceFile(temp_, final_)) return false;
  UnregisterTemp(temp_);
  committed_ = true;
  return true;
}

}  // namespace tavrix::adapters
