#pragma once
// Lines of the result log (list 1000): one when a file is queued, one when it is finished.
#include <string>

#include "engine/ResultBlock.h"
#include "framework/DialogModel.h"

namespace tavrix {

// The line of a finished job: "%s [%s]" with the file name and the text of its code.
std::string ResultLine(const ResultBlock& block);

// Adds the name of a queued file and selects it. A full list is emptied and the full source path
// becomes its first line, not selected.
void AddQueuedLine(DialogModel& dialog, const std::string& logName, const std::string& sourcePath);
// Adds a result line and selects it. A full list is emptied and the line added again.
void AddResultLine(DialogModel& dialog, const std::string& line);

}  // namespace tavrix
