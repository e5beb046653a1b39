#include "adapters/support/ServeWithRealTool.h"

#include <string>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "platform/Paths.h"

namespace tavrix::adapters {

namespace {

std::string WithoutExe(std::string name) {
  constexpr std::string_view kExe = ".exe";
  if (name.size() > kExe.size() &&
      EqualsNoCase(std::string_view(name).substr(name.size() - kExe.size()), kExe))
    name.resize(name.size() - kExe.size());
  return name;
}

}  // namespace

std::optional<int> ServeWithRealTool(int argc, char** argv, std::string_view canonicalName) {
  const char* argv0 = argc > 0 && argv[0] ? argv[0] : "";
  const std::string names[] = {WithoutExe(FileNamePart(argv0)), std::string(canonicalName),
                               AdapterName(argv0)};
  std::vector<std::string> tried;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    bool repeated = false;
    for (const std::string& t : tried) repeated = repeated || t == name;
    if (repeated) continue;
    tried.push_back(name);
    if (std::optional<std::string> real = FindRealTool(name))
      return PassThrough(*real, std::vector<std::string>(argv, argv + argc));
  }
  return std::nullopt;
}

}  // namespace tavrix::adapters
