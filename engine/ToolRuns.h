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

}  // namespace tavrix
