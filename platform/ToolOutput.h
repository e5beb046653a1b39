#pragma once
// What a tool writes to its standard output and error while it runs: the last of it is kept for
// the job's report of a failure, and passed on to the program's own standard error only when
// asked (tavrix-cli --verbose), so that neither terminal carries it otherwise.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix {

// How much of a tool's output is kept while it runs.
inline constexpr std::size_t kToolOutputKept = 64 * 1024;

void SetShownToolOutputPassed(bool passed);
bool ShownToolOutputPassed();

// The last kToolOutputKept bytes written to it.
class ToolOutputTail {
 public:
  void Append(std::string_view data);
  // What is kept, oldest first.
  std::string Text() const;
  // The last `count` lines of it, without their line ends; a line cut off by the start of what
  // is kept counts as one. Carriage returns end a line too (progress counters redraw with them).
  std::string LastLines(std::size_t count) const;

 private:
  std::string kept_;
};

// Reads `output`, the read end of a tool's kept output, into `tail` until the process `pid` has
// ended (it is left unreaped) and closes it; with ShownToolOutputPassed() it is copied to the
// program's standard error as it comes. What the tool's own children write after it ended is not
// waited for.
void CollectToolOutput(pid_t pid, int output, ToolOutputTail& tail);

}  // namespace tavrix
