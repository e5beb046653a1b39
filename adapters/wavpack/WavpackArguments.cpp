#include "adapters/wavpack/WavpackArguments.h"

#include <algorithm>
#include <cctype>

namespace tavrix::adapters {

namespace {

bool IsFileName(const std::string& arg) {
  return !arg.empty() && arg[0] != '-';
}

}  // namespace

std::optional<int> WavpackMajorVersion(const std::string& versionText) {
  const std::string line = versionText.substr(0, versionText.find('\n'));
  auto digit = std::find_if(line.begin(), line.end(), [](unsigned char c) { return std::isdigit(c); });
  if (digit == line.end()) return std::nullopt;
  int major = 0;
  for (; digit != line.end() && std::isdigit(static_cast<unsigned char>(*digit)); ++digit)
    major = major * 10 + (*digit - '0');
  return major;
}

std::vector<std::string> WithOutputOption(std::vector<std::string> args) {
  const std::size_t n = args.size();
  if (n < 3 || std::find(args.begin() + 1, args.end(), "-o") != args.end()) return args;
  if (!IsFileName(args[n - 1]) || !IsFileName(args[n - 2])) return args;
  args.insert(args.end() - 1, "-o");
  return args;
}

}  // namespace tavrix::adapters
