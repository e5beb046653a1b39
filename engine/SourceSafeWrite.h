#pragma once
// Telling a result path that is the job's own source (for example FLAC to FLAC beside the source).
// Every result is written under a private name and renamed over its name only when complete, so
// such a source stays as it was until its successor is in place.
#include <optional>
#include <string>

#include "engine/JobRecord.h"

namespace tavrix {

// Whether `path` names the job's source file as it stands. The source is targetBase plus its own
// extension when the output folder is the source's folder; SameFile also catches another spelling
// of that folder.
bool IsJobSource(const JobRecord& job, const std::string& path);

}  // namespace tavrix
