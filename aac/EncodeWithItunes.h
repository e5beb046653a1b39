#pragma once
// Encoding with iTunes (AAC encoder number 9): the job's setting is written into iTunes' stored
// preferences, then iTunes converts the job.
#include <optional>
#include <string>

#include "engine/JobRecord.h"
#include "engine/StepContext.h"

namespace tavrix {

inline constexpr int kItunesFirstSupportedVersion = 6;
inline constexpr int kItunesFirstXmlVersion = 7;

// Returns the job's final result: 1001032 when the registered iTunes is older than version 6 or
// none is registered (the answer on this platform, where nothing else happens); the error of the
// preference edit (1001033, 1001014); otherwise the result of ConvertWithItunes, with
// job.outputPath become Mp4OutputPath.
int EncodeWithItunes(JobRecord& job, StepContext& ctx);

// The user profile folder: the environment variable USERPROFILE, nothing when it is not set.
std::optional<std::string> UserProfileFolder();

}  // namespace tavrix
