// wavpack and wvunpack: Debian's WavPack 5, with the output name of the program's command lines
// moved behind -o so that the tool writes exactly there and never beside the source under the
// source's own name. The version is asked once per binary (see VersionCache.h), not per job.
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "adapters/wavpack/VersionCache.h"
#include "adapters/wavpack/Wavpack.h"
#include "adapters/wavpack/WavpackArguments.h"

namespace tavrix::adapters {

namespace {

constexpr const char* kVersionQuestion = "--version";
constexpr int kFirstVersionWithOutputOption = 5;

bool IsFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && (path.back() == '/' || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)));
}

std::optional<int> MajorVersion(const std::string& tool, const std::string& binary) {
  if (const std::optional<std::string> kept = CachedAnswer(binary, kVersionQuestion))
    return WavpackMajorVersion(*kept);
  const CapturedRun version = CaptureTool({tool, kVersionQuestion});
  if (!version || *version != 0) return version ? WavpackMajorVersion(version.output) : std::nullopt;
  const std::string firstLine = version.output.substr(0, version.output.find('\n'));
  const std::optional<int> major = WavpackMajorVersion(firstLine);
  if (major) KeepAnswer(binary, kVersionQuestion, firstLine);
  return major;
}

}  // namespace

int ServeWavpack(const std::vector<std::string>& built, std::string_view adapter) {
  const std::string name(adapter);
  std::vector<std::string> args = built;
  const ToolLookup found = LookUpTool(name);
  if (!found.path) return NotStarted(name, name, found.failure);
  const std::string& real = *found.path;

  // An unreadable version counts as 5 or later: with -o a tool that does not know it fails,
  // where a missing -o would make version 5 write beside the source.
  const std::optional<int> major = MajorVersion(name, real);
  if (major && *major < kFirstVersionWithOutputOption) return PassThrough(name, real, args);

  args = WithOutputOption(std::move(args));
  if (args.size() >= 4 && args[args.size() - 2] == "-o") {
    // A folder as output would make the tool name the file after the source there.
    if (IsFolder(args.back()))
      return Fail(name, "the output " + args.back() + " is a folder, not a file name", kUsageStatus);
    if (auto refused = RefuseSameFile(name, args[args.size() - 3], args.back(), kUsageStatus))
      return *refused;
  }
  return PassThrough(name, real, args);
}

}  // namespace tavrix::adapters
