#pragma once
// The mac command lines the program builds: "SRC DST -cN000" (N 1 to 5) and "SRC DST -d".
#include <optional>
#include <string>
#include <vector>

namespace tavrix::adapters {

struct MacJob {
  bool decode = false;
  int level = 0;  // 1 (fast) to 5 (insane) when encoding: jmac's cN
  std::string source;
  std::string target;
};

// Nothing when `args` (args[0] the program) is neither form.
std::optional<MacJob> ParseMacArguments(const std::vector<std::string>& args);

}  // namespace tavrix::adapters
