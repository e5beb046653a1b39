#pragma once
// The launch requests the encoder and decoder steps make.
#include <string>

#include "engine/ToolLauncher.h"

namespace tavrix {

// Shown or hidden by the setting Hidden, in the program's own folder.
inline ToolRun PlainRun(std::string commandLine, std::string workingFolder = {}) {
  ToolRun run;
  run.commandLine = std::move(commandLine);
  run.workingFolder = std::move(workingFolder);
  return run;
}

// Standard output to `stdoutFile` (created, replaced).
inline ToolRun RedirectedRun(std::string commandLine, std::string stdoutFile) {
  ToolRun run = PlainRun(std::move(commandLine));
  run.stdoutFile = std::move(stdoutFile);
  return run;
}

// Standard output appended to `stdoutFile`, which the step created itself before (a regular file
// of its own, not reached through a link) and may already have written to.
inline ToolRun AppendingRun(std::string commandLine, std::string stdoutFile) {
  ToolRun run = RedirectedRun(std::move(commandLine), std::move(stdoutFile));
  run.appendStdout = true;
  return run;
}

}  // namespace tavrix
