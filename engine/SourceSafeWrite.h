#pragma once
// Writing a result whose path is the job's own source (for example FLAC to FLAC beside the
// source): the tool writes a temporary name beside it, and only a complete result is renamed over
// the source, so a failed encode leaves the source as it was.
#include <optional>
#include <string>

#include "engine/JobRecord.h"

namespace tavrix {

// Whether `path` names the job's source file as it stands. The source is targetBase plus its own
// extension when the output folder is the source's folder; SameFile also catches another spelling
// of that folder.
bool IsJobSource(const JobRecord& job, const std::string& path);

// A temporary stem beside `resultPath` when that path is the job's source, else nothing. The tool
// is given the stem plus the result's extension, so it sees the name its format expects.
std::optional<std::string> TempStemIfSource(const JobRecord& job, const std::string& resultPath);

}  // namespace tavrix
