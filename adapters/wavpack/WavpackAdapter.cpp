// wavpack and wvunpack: Debian's WavPack 5, with the output name of the program's command lines
// moved behind -o so that the tool writes exactly there and never beside the source under the
// source's own name.
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "adapters/wavpack/WavpackArguments.h"

using namespace tavrix::adapters;

namespace {

constexpr const char* kPackage = "wavpack";
constexpr int kFirstVersionWithOutputOption = 5;

bool IsFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && (path.back() == '/' || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = AdapterName(argv[0]);
  std::vector<std::string> args(argv, argv + argc);
  const std::optional<std::string> real = FindRealTool(name);
  if (!real) return MissingTool(name, name, kPackage);

  // An unreadable version counts as 5 or later: with -o a tool that does not know it fails,
  // where a missing -o would make version 5 write beside the source.
  const std::optional<CapturedRun> version = CaptureTool({name, "--version"});
  const std::optional<int> major = version ? WavpackMajorVersion(version->output) : std::nullopt;
  if (major && *major < kFirstVersionWithOutputOption) return PassThrough(*real, args);

  args = WithOutputOption(std::move(args));
  // A folder as output would make the tool name the file after the source there.
  if (args.size() >= 2 && args[args.size() - 2] == "-o" && IsFolder(args.back()))
    return Fail(name, "the output " + args.back() + " is a folder, not a file name", 2);
  return PassThrough(*real, args);
}
