#include "adapters/mac/MacArguments.h"

namespace tavrix::adapters {

std::optional<MacJob> ParseMacArguments(const std::vector<std::string>& args) {
  if (args.size() != 4) return std::nullopt;
  MacJob job{false, 0, args[1], args[2]};
  const std::string& mode = args[3];
  if (mode == "-d") {
    job.decode = true;
    return job;
  }
  // -c1000 … -c5000
  if (mode.size() == 6 && mode.starts_with("-c") && mode.ends_with("000") && mode[2] >= '1' &&
      mode[2] <= '5') {
    job.level = mode[2] - '0';
    return job;
  }
  return std::nullopt;
}

}  // namespace tavrix::adapters
