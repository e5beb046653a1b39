#include "cli/CliJobs.h"

#include "engine/WorkerCount.h"

namespace tavrix {

std::optional<std::string> WorkersForJobs(const std::string& text) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  if (std::stoi(text) > kMaxWorkers) return std::nullopt;
  return std::to_string(std::stoi(text));
}

}  // namespace tavrix
