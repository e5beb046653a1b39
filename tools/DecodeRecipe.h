#pragma once
// Pieces every decoder step shares.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/JobRecord.h"

namespace tavrix {

inline constexpr const char* kTempWavSuffix = ".tmp.wav";

// Size of the source, low 32 bits, when it can be opened for reading; nothing otherwise.
std::optional<std::uint32_t> OpenSourceSize(const std::string& path);

// targetBase + ".tmp.wav".
std::string TempWavPath(const JobRecord& job);

}  // namespace tavrix
