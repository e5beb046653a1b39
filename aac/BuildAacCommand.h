#pragma once
// Choosing the AAC encoder and building its command line.
#include <string>

#include "engine/JobRecord.h"
#include "engine/StepContext.h"

namespace tavrix {

// For encoder numbers other than 9: fills the program part and the argument part (both empty on
// entry), appends the output extension to job.outputPath and returns the code to report when the
// encoder cannot be started. For number 9 (iTunes): converts the job itself and returns its final
// result, leaving both parts untouched. For a number no encoder has: -1, nothing written.
int BuildAacCommand(JobRecord& job, std::string& program, std::string& arguments, StepContext& ctx);

}  // namespace tavrix
