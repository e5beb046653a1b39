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

std::string WithoutExe(std::string name) {
  constexpr std::string_view kExe = ".exe";
  if (name.size() > kExe.size() &&
      EqualsNoCase(std::string_view(name).substr(name.size() - kExe.size()), kExe))
    name.resize(name.size() - kExe.size());
  return name;
}

std::string AdapterName(const char* argv0) {
  std::string name = WithoutExe(FileNamePart(argv0 ? argv0 : ""));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

void DieWithParent() {
  CatchEndingSignals();
  // SIGTERM where the adapter handles it, so its tools and files go with it.
  prctl(PR_SET_PDEATHSIG, EndingSignalCaught(SIGTERM) ? SIGTERM : SIGKILL);
}

namespace {

// Starts a tool listed for the ending-signal handler (see EndingSignals.h).
StartedProcess StartListed(const std::string& program, const std::vector<std::string>& args,
                           const LaunchOptions& launch) {
  CatchEndingSignals();
  EndingSignalsHeld held;
  StartedProcess started = LaunchProgram(program, args, launch);
  if (started) ListChild(started.pid);
  return started;
}

// The started tool waited for, or why it did not start.
ToolExit WaitListed(const StartedProcess& started) {
  ToolExit exit;
  if (!started) {
    exit.failure = started.failure;
    return exit;
  }
  WaitProcessEnded(started.pid);
  UnlistChild(started.pid);
  exit.status = StatusOf(ReapProcess(started.pid));
  return exit;
}

ToolExit NotFound(const ToolLookup& lookup) {
  ToolExit exit;
  exit.failure = lookup.failure;
  return exit;
}

}  // namespace

ToolExit RunProgram(const std::string& program, const std::vector<std::string>& args,
                    const RunOptions& options) {
  LaunchOptions launch;
  launch.show = options.quiet ? ShowMode::Hidden : ShowMode::Shown;
  launch.workingFolder = options.workingFolder;
  launch.stdinFd = options.stdinFd;
  launch.stdoutFd = options.stdoutFd >= 0 ? options.stdoutFd : (options.quiet ? -1 : IfOpen(1));
  launch.stderrFd = options.stderrFd >= 0 ? options.stderrFd : (options.quiet ? -1 : IfOpen(2));
  return WaitListed(StartListed(program, args, launch));
}

ToolExit RunTool(std::vector<std::string> args, const RunOptions& options) {
  const ToolLookup tool = LookUpTool(args.empty() ? std::string_view() : args[0]);
  if (!tool.path) return NotFound(tool);
  return RunProgram(*tool.path, args, options);
}

namespace {

// Runs the tool with one of its standard descriptors (1 or 2) into a pipe read to the end.
CapturedRun Capture(std::vector<std::string> args, int captured) {
  CapturedRun run;
  const ToolLookup tool = LookUpTool(args.empty() ? std::string_view() : args[0]);
  if (!tool.path) {
    run.failure = tool.failure;
    return run;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    run.failure = {.error = errno, .path = *tool.path, .interpreter = {}};
    return run;
  }
  LaunchOptions launch;
  launch.show = ShowMode::Hidden;
  (captured == 1 ? launch.stdoutFd : launch.stderrFd) = fds[1];
  const StartedProcess started = StartListed(*tool.path, args, launch);
  close(fds[1]);
  run.output = ReadToEnd(fds[0]);
  close(fds[0]);
  static_cast<ToolExit&>(run) = WaitListed(started);
  return run;
}

}  // namespace

CapturedRun CaptureTool(std::vector<std::string> args) {
  return Capture(std::move(args), 1);
}

CapturedRun CaptureToolErrors(std::vector<std::string> args) {
  return Capture(std::move(args), 2);
}

ToolExit RunToolReadingErrors(std::vector<std::string> args, const RunOptions& options, std::string& errors) {
  const ToolLookup tool = LookUpTool(args.empty() ? std::string_view() : args[0]);
  if (!tool.path) return NotFound(tool);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    ToolExit failed;
    failed.failure = {.error = errno, .path = *tool.path, .interpreter = {}};
    return failed;
  }
  LaunchOptions launch;
  launch.workingFolder = options.workingFolder;
  launch.stdinFd = options.stdinFd;
  launch.stdoutFd = options.stdoutFd >= 0 ? options.stdoutFd : IfOpen(1);
  launch.stderrFd = fds[1];
  const StartedProcess started = StartListed(*tool.path, args, launch);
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
  return WaitListed(started);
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

bool NotInstalled(const StartFailure& failure) {
  return failure.error == ENOENT && failure.interpreter.empty() &&
         failure.path.find('/') == std::string::npos;
}

int NotStarted(std::string_view adapter, std::string_view tool, const StartFailure& failure) {
  if (!NotInstalled(failure)) {
    Say(adapter, std::string(tool) + " could not be started: " + failure.Text());
    return kMissingToolStatus;
  }
  const std::string_view package = DebianPackageOf(tool);
  Say(adapter, std::string(tool) + " is not installed (Debian package " + std::string(package) + ")");
  return kMissingToolStatus;
}

int MissingTool(std::string_view adapter, std::string_view tool) {
  return NotStarted(adapter, tool, {.error = ENOENT, .path = std::string(tool), .interpreter = {}});
}

void Say(std::string_view adapter, std::string_view message) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(adapter.size()), adapter.data(),
               static_cast<int>(message.size()), message.data());
}

int Fail(std::string_view adapter, std::string_view message, int status) {
  Say(adapter, message);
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
