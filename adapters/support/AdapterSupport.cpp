#include "adapters/support/AdapterSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"

extern char** environ;

namespace tavrix::adapters {

namespace {

bool IsExecutableFile(const std::string& path, struct stat& st) {
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return 1;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  return StatusOf(status);
}

// Starts `program` with `args`; nothing when it could not be started.
std::optional<pid_t> Spawn(const std::string& program, const std::vector<std::string>& args,
                           const RunOptions& options) {
  std::vector<char*> argv;
  std::vector<std::string> store = args;
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, options.stdinFd, 0);
  if (options.quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  if (options.stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, options.stdoutFd, 1);

  pid_t pid = 0;
  int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return std::nullopt;
  return pid;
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
}

StagedOutput::~StagedOutput() {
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
    : path_(CreateHiddenFile(folder, ext)) {}

ScratchFile::~ScratchFile() {
  if (!path_.empty()) unlink(path_.c_str());
}

bool StagedOutput::Commit() {
  std::optional<std::uint64_t> size = FileSize(temp_);
  if (!size || *size == 0 || !ReplaceFile(temp_, final_)) return false;
  committed_ = true;
  return true;
}

}  // namespace tavrix::adapters
