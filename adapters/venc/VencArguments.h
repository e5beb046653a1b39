#pragma once
// The venc command line the program builds, "-qN SRC DST" with N from -2 to 10, as oggenc's.
#include <optional>
#include <string>
#include <vector>

namespace tavrix::adapters {

// oggenc's lowest quality: venc's -2 (the first entry of the quality list) becomes this.
inline constexpr int kOggencLowestQuality = -1;
inline constexpr int kOggencHighestQuality = 10;

struct VencJob {
  int quality = 0;  // already within oggenc's range
  std::string source;
  std::string target;
};

// Nothing when `args` (args[0] the program) is not that form.
std::optional<VencJob> ParseVencArguments(const std::vector<std::string>& args);

// oggenc's argument list writing `output` (the staged name of the target).
std::vector<std::string> OggencArguments(const VencJob& job, const std::string& output);

}  // namespace tavrix::adapters
