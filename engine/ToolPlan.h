#pragma once
// What encoding a job takes, as its builder plans it before anything is done: the command line,
// the file the tool is given to write and the file the step leaves as its result.
#include <string>

#include "engine/ResultCodes.h"
#include "engine/ToolRows.h"

namespace tavrix {

enum class PlanAction {
  Nothing,         // no encoder has this format, number or profile: the step's result is -1
  Launch,          // run commandLine
  ItunesConverts,  // iTunes converts the file through its automation interface
  MoveWav,         // WAV output: the input is moved, no tool runs
};

// How much of a plan is wanted: the claim at queue time needs only its paths, and building the
// command line may read files (the WMA tags, the encoder script).
enum class PlanDetail { PathsOnly, Whole };

struct ToolPlan {
  PlanAction action = PlanAction::Nothing;
  const ToolRow* tool = nullptr;
  std::string commandLine;
  // The file the tool writes; for Nero's AAC an intermediate MP4 the ADTS stream is taken from.
  std::string writePath;
  std::string resultExtension;  // what the stem is given
  std::string resultPath;       // stem + resultExtension
  int notStartedCode = kGeneralError;
};

}  // namespace tavrix
