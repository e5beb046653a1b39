#pragma once
// Why a job failed, beyond its result code: the failing step's command line, what became of its
// tool, the last lines of the tool's output, and what the job passed over. It travels with the
// job's result block; the log line itself keeps its fixed text.
#include <string>
#include <vector>

namespace tavrix {

// How many lines of a tool's output a report keeps.
inline constexpr std::size_t kDetailLines = 10;

struct JobDetails {
  std::string commandLine;  // empty: no tool was involved
  // "lame.exe could not be started: Permission denied (/x/lame.exe)", "exit code 2"…
  std::string outcome;
  bool notStarted = false;         // the tool could not be started (or its adapter found no Debian tool)
  bool toolMissing = false;        // notStarted, because nothing of its name was found or exit 127
  std::string output;              // the last lines of the tool's output
  std::vector<std::string> notes;  // what the job passed over, each with its path or key

  bool empty() const { return commandLine.empty() && notes.empty(); }
  // Every line of the report, in the order shown.
  std::vector<std::string> Lines() const;
  // The lines joined, for a message box.
  std::string Text() const;
};

}  // namespace tavrix
