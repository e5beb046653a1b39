#include "adapters/venc/VencArguments.h"

#include <algorithm>
#include <string_view>

#include "adapters/support/ArgumentNumbers.h"

namespace tavrix::adapters {

std::optional<VencJob> ParseVencArguments(const std::vector<std::string>& args) {
  if (args.size() != 4 || !args[1].starts_with("-q")) return std::nullopt;
  const std::optional<int> quality = WholeNumber(std::string_view(args[1]).substr(2));
  if (!quality) return std::nullopt;
  return VencJob{std::clamp(*quality, kOggencLowestQuality, kOggencHighestQuality), args[2], args[3]};
}

std::vector<std::string> OggencArguments(const VencJob& job, const std::string& output) {
  return {"oggenc", "-Q", "-q", std::to_string(job.quality), "-o", output, job.source};
}

}  // namespace tavrix::adapters
