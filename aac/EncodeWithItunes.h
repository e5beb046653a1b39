#pragma once
// Encoding with iTunes (AAC encoder number 9): the job's setting is written into iTunes' stored
// preferences, then iTunes converts the job.
#include "engine/JobRecord.h"
#include "engine/StepContext.h"

namespace tavrix {

inline constexpr int kItunesFirstSupportedVersion = 6;
inline constexpr int kItunesFirstXmlVersion = 7;

// Returns the job's final result: 1001032 when the registered iTunes is older than version 6 or
// none is registered (here: the stand-in cannot encode, ffmpeg is missing), and nothing else
// happens; the error of the preference edit (1001033, 1001014); otherwise the result of
// ConvertWithItunes, with job.outputPath become Mp4OutputPath. The store is the file
// ItunesStoreFile names; without one the conversion runs with whatever is stored. One
// application converts one file: jobs of several workers, and of the user's other runs, take
// their turn, edit and conversion; shutdown while waiting gives 1001009.
int EncodeWithItunes(JobRecord& job, StepContext& ctx);

}  // namespace tavrix
