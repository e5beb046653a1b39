#include "adapters/venc/VencArguments.h"

#include <algorithm>
#include <charconv>

namespace tavrix::adapters {

std::optional<VencJob> ParseVencArguments(const std::vector<std::string>& args) {
  if (args.size() != 4 || !args[1].starts_with("-q")) return std::nullopt;
  const std::string& option = args[1];
  int quality = 0;
  const char* end = option.data() + option.size();
  auto [next, error] = std::from_chars(option.data() + 2, end, quality);
  if (error != std::errc() || next != end) return std::nullopt;
  return VencJob{std::clamp(quality, kOggencLowestQuality, kOggencHighestQuality), args[2], args[3]};
}

std::vector<std::string> OggencArguments(const VencJob& job, const std::string& output) {
  return {"oggenc", "-Q", "-q", std::to_string(job.quality), "-o", output, job.source};
}

}  // namespace tavrix::adapters
