#pragma once
// The WMA encoder's command line, with the tag arguments.
#include <string>

#include "engine/JobRecord.h"
#include "engine/ToolSettings.h"

namespace tavrix {

// Fills the program part and the argument part (both empty on entry), appends ".wma" to
// job.outputPath and returns 1001030 (wm8eutil) or 1001031 (the script); -1 when job.wmaCodec is
// outside 0..4 (then nothing is written). The tag values come from "tagbuf.txt" in the current
// folder.
int BuildWmaCommand(JobRecord& job, std::string& program, std::string& arguments,
                    const ToolSettings& settings);

}  // namespace tavrix
