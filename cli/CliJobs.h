#pragma once
// The option --jobs N of tavrix-cli: the setting Workers given on its own.
#include <optional>
#include <string>

namespace tavrix {

inline constexpr const char* kJobsOption = "--jobs";
inline constexpr const char* kJobsHelp =
    "  --jobs N          convert N files at once (the key Workers; 0 one per processor core)\n";

// The value of Workers that `--jobs text` stands for: a whole number from 0 to 64.
std::optional<std::string> WorkersForJobs(const std::string& text);

}  // namespace tavrix
