#include "adapters/support/AdapterSupport.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "adapters/support/DebianTools.h"
#include "adapters/support/EndingSignals.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"

namespace tavrix::adapters {

namespace {

// The adapter's exit status for a tool's exit code as the launcher reads it.
int StatusOf(int code) {
  if (code == kInterruptedExitCode) return 128 + SIGTERM;
  if (code == -1) return 255;
  if (code < 0) return 128 - code;
  return code;
}

// `fd` when the adapter has it open, else -1 (the launcher's /dev/null then), so a closed standard
// descriptor never makes a tool look missing.
int IfOpen(int fd) {
  return fcntl(fd, F_GETFD) != -1 ? fd : -1;
}

}  // namespace

std::string AdapterName(const char* argv0) {
  std::string name = FileNamePart(argv0 ? argv0 : "");
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  constexpr std::string_view kExe = ".exe";
  if (name.size() > kExe.size() && name.ends_with(kExe)) name.resize(name.size() - kExe.size());
  return name;
}

void DieWithParent() {
  CatchEndingSignals();
  // SIGTERM where the adapter handles it, so its tools and files go with it.
  prctl(PR_SET_PDEATHSIG, EndingSignalCaught(SIGTERM) ? SIGTERM : SIGKILL);
}

namespace {

// Starts a tool listed for the ending-signal handler (see EndingSignals.h).
std::optional<pid_t> StartListed(const std::string& program, const std::vector<std::string>& args,
                                 LaunchOptions launch) {
  CatchEndingSignals();
  EndingSignalsHeld held;
  std::optional<pid_t> pid = StartProgram(program, args, launch);
  if (pid) ListChild(*pid);
  return pid;
}

int WaitListed(pid_t pid) {
  WaitProcessEnded(pid);
  UnlistChild(pid);
  return StatusOf(ReapProcess(pid));
}

}  // namespace

std::optional<int> RunProgram(const std::string& program, const std::vector<std::string>& args,
                              const RunOptions& options) {
  if (args.empty()) return std::nullopt;
  LaunchOptions launch;
  launch.show = options.quiet ? ShowMode::Hidden : ShowMode::Shown;
  launch.workingFolder = options.workingFolder;
  launch.stdinFd = options.stdinFd;
  launch.stdoutFd = options.stdoutFd >= 0 ? options.stdoutFd : (options.quiet ? -1 : IfOpen(1));
  launch.stderrFd = options.stderrFd >= 0 ? options.stderrFd : (options.quiet ? -1 : IfOpen(2));
  const std::optional<pid_t> pid = StartListed(program, args, launch);
  if (!pid) return std::nullopt;
  return WaitListed(*pid);
}

std::optional<int> RunTool(std::vector<std::string> args, const RunOptions& options) {
  if (args.empty()) return std::nullopt;
  std::optional<std::string> program = FindRealTool(args[0]);
  if (!program) return std::nullopt;
  return RunProgram(*program, args, options);
}

namespace {

// Runs the tool with one of its standard descriptors (1 or 2) into a pipe read to the end.
std::optional<CapturedRun> Capture(std::vector<std::string> args, int captured) {
  std::optional<std::string> program = args.empty() ? std::nullopt : FindRealTool(args[0]);
  if (!program) return std::nullopt;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  LaunchOptions launch;
  launch.show = ShowMode::Hidden;
  (captured == 1 ? launch.stdoutFd : launch.stderrFd) = fds[1];
  const std::optional<pid_t> pid = StartListed(*program, args, launch);
  close(fds[1]);
  CapturedRun run;
  run.output = ReadToEnd(fds[0]);
  close(fds[0]);
  if (!pid) return std::nullopt;
  run.status = WaitListed(*pid);
  return run;
}

}  // namespace

std::optional<CapturedRun> CaptureTool(std::vector<std::string> args) {
  return Capture(std::move(args), 1);
}

std::optional<CapturedRun> CaptureToolErrors(std::vector<std::string> args) {
  return Capture(std::move(args), 2);
}

std::optional<int> RunToolReadingErrors(std::vector<std::string> args, const RunOptions& options,
                                        std::string& errors) {
  std::optional<std::string> program = args.empty() ? std::nullopt : FindRealTool(args[0]);
  if (!program) return std::nullopt;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  LaunchOptions launch;
  launch.workingFolder = options.workingFolder;
  launch.stdinFd = options.stdinFd;
  launch.stdoutFd = options.stdoutFd >= 0 ? options.stdoutFd : IfOpen(1);
  launch.stderrFd = fds[1];
  const std::optional<pid_t> pid = StartListed(*program, args, launch);
  close(fds[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    errors.append(buffer, static_cast<std::size_t>(n));
    (void)!write(2, buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (!pid) return std::nullopt;
  return WaitListed(*pid);
}

std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

int MissingTool(std::string_view adapter, std::string_view tool) {
  const std::string_view package = DebianPackageOf(tool);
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

int Usage(std::string_view adapter, std::string_view usage) {
  return Fail(adapter, usage, kUsageStatus);
}

std::optional<int> RefuseSameFile(std::string_view adapter, const std::string& input,
                                  const std::string& output, int status) {
  if (input.empty() || output.empty() || !SameFile(input, output)) return std::nullopt;
  return Fail(adapter, "the output " + output + " is the input; nothing was written", status);
}

}  // namespace tavrix::adapters
