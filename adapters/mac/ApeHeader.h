#pragma once
// How many sample frames a Monkey's Audio file says it holds.
#include <cstdint>
#include <optional>
#include <string>

namespace tavrix::adapters {

// From the header of a file of format version 3.98 or later (the descriptor form jmac writes);
// nothing for anything that is not one or is cut short.
std::optional<std::uint64_t> ApeTotalFrames(const std::string& path);
// The sample size the same header gives; nothing as above.
std::optional<int> ApeBitsPerSample(const std::string& path);

}  // namespace tavrix::adapters
