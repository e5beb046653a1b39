#pragma once
// Pieces every decoder step shares.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/JobRecord.h"
#include "engine/SourceFormats.h"

namespace tavrix {

// Size of the source, low 32 bits, when it can be opened for reading; nothing otherwise.
std::optional<std::uint32_t> OpenSourceSize(const std::string& path);

// A new empty WAV under a private name in the output folder (the folder of targetBase), made
// exclusively, for a decoder to write: no file that stands there is ever taken or replaced.
std::optional<std::string> CreateTempWav(const JobRecord& job);

// The result a decoder's exit code gives under its row's exit rule (the output check follows).
int JudgedExitCode(ExitRule rule, int exitCode);

}  // namespace tavrix
