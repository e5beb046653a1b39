#include "engine/ToolRunLog.h"

#include <cerrno>
#include <string_view>

namespace tavrix {
namespace {

// A job runs a handful of tools; a step that loops keeps its last runs only.
constexpr std::size_t kRunsKept = 8;

thread_local ToolRunLog* boundLog = nullptr;

bool Failed(const ToolRunRecord& run) {
  return !run.exitCode || *run.exitCode != 0;
}

// An adapter whose Debian tool is there but would not start says why on its standard error
// ("venc: oggenc could not be started: Permission denied (/usr/bin/oggenc)"); its last such line.
std::string AdapterStartReason(const std::string& output) {
  constexpr std::string_view kMark = " could not be started: ";
  const std::size_t mark = output.rfind(kMark);
  if (mark == std::string::npos) return {};
  const std::size_t begin = output.rfind('\n', mark);
  const std::size_t end = output.find('\n', mark);
  const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
  return output.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace

ToolRunLog::Scope::Scope(ToolRunLog& log) : previous_(boundLog) {
  boundLog = &log;
}

ToolRunLog::Scope::~Scope() {
  boundLog = previous_;
}

ToolRunLog* ToolRunLog::Current() {
  return boundLog;
}

ToolRunRecord& ToolRunLog::Add(std::string commandLine, std::string program) {
  if (runs_.size() == kRunsKept) runs_.erase(runs_.begin());
  ToolRunRecord run;
  run.commandLine = std::move(commandLine);
  run.program = std::move(program);
  runs_.push_back(std::move(run));
  return runs_.back();
}

std::string ExitCodeText(int exitCode) {
  if (exitCode == kInterruptedExitCode) return "interrupted (ended by a signal to stop)";
  if (exitCode < 0 && exitCode > -65) return "ended by signal " + std::to_string(-exitCode);
  return "exit code " + std::to_string(exitCode);
}

std::unique_ptr<JobDetails> ToolRunLog::Details() const {
  auto details = std::make_unique<JobDetails>();
  const ToolRunRecord* failing = nullptr;
  for (const ToolRunRecord& run : runs_)
    if (Failed(run)) failing = &run;
  if (!failing && !runs_.empty()) failing = &runs_.back();
  if (failing) {
    details->commandLine = failing->commandLine;
    details->output = failing->output;
    if (!failing->exitCode) {
      details->notStarted = true;
      details->toolMissing = failing->failure.error == ENOENT && failing->failure.interpreter.empty() &&
                             failing->failure.path.find('/') == std::string::npos;
      details->outcome = failing->program + " could not be started: " + failing->failure.Text();
    } else if (*failing->exitCode == kToolMissingExitCode) {
      details->notStarted = true;
      const std::string reason = AdapterStartReason(failing->output);
      details->toolMissing = reason.empty();
      details->outcome = !reason.empty()
                             ? reason
                             : failing->program + " could not be started: its adapter ended with exit code " +
                                   std::to_string(kToolMissingExitCode) + " (" + failing->file + ")";
    } else if (*failing->exitCode == 0) {
      // Every tool did its part; what failed came after (a check of the result, a file move).
      details->outcome = failing->program + ": exit code 0, the job failed after it";
    } else {
      details->outcome = failing->program + ": " + ExitCodeText(*failing->exitCode);
    }
  }
  details->notes = notes_;
  if (details->empty()) return nullptr;
  return details;
}

std::unique_ptr<JobDetails> ToolRunLog::Notes() const {
  if (notes_.empty()) return nullptr;
  auto details = std::make_unique<JobDetails>();
  details->notes = notes_;
  return details;
}

}  // namespace tavrix
