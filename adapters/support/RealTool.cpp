#include "adapters/support/RealTool.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "adapters/support/AdapterSupport.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ProgramSearch.h"

namespace tavrix::adapters {

namespace {

// The PATH folders a real tool may stand in, each once as the program search lists them, without
// the adapter's own folder and the adapters folder (where the adapters themselves stand). An empty
// entry names no folder here: the current folder is no place to look for an authority.
std::vector<std::string> RealToolFolders() {
  const std::string own = OwnFolder();
  const std::string adaptersFolder = own.empty() ? own : PathAppend(own, kAdaptersFolder);
  std::vector<std::string> folders = ProgramFolders("", "", std::getenv("PATH"));
  std::erase_if(folders, [&](const std::string& folder) {
    return !own.empty() && (SameFile(folder, own) || SameFile(folder, adaptersFolder));
  });
  return folders;
}

// Whether `path` is this adapter, reached through a link or a copy's hard link elsewhere on PATH.
bool IsSelf(const std::string& path) {
  struct stat self {};
  struct stat st {};
  return stat("/proc/self/exe", &self) == 0 && stat(path.c_str(), &st) == 0 && st.st_dev == self.st_dev &&
         st.st_ino == self.st_ino;
}

}  // namespace

ToolLookup LookUpTool(std::string_view name) {
  ToolLookup found;
  found.failure = {.error = ENOENT, .path = std::string(name), .interpreter = {}};
  if (name.empty() || name.find('/') != std::string_view::npos) return found;
  const std::string names[] = {std::string(name), std::string(name) + ".exe"};
  std::vector<std::string> folders = RealToolFolders();
  // A folder where the name is this adapter itself (a link, or a copy's hard link) is passed over.
  std::erase_if(folders, [&](const std::string& folder) {
    return std::any_of(std::begin(names), std::end(names),
                       [&](const std::string& n) { return IsSelf(PathAppend(folder, n)); });
  });
  // The name on every folder first, then with ".exe"; the first reason other than absence is kept.
  for (const std::string& candidate : names) {
    const ProgramLookup judged = LookUpProgram(candidate, folders);
    if (judged.path) {
      found.path = judged.path;
      return found;
    }
    if (judged.error != ENOENT && found.failure.error == ENOENT)
      found.failure = {.error = judged.error, .path = judged.candidate, .interpreter = {}};
  }
  return found;
}

std::optional<std::string> FindRealTool(std::string_view name) {
  return LookUpTool(name).path;
}

int PassThrough(std::string_view adapter, const std::string& program, std::vector<std::string> args) {
  if (args.empty()) args.emplace_back();
  args[0] = program;
  RunOptions options;
  // The adapter's own standard input, where it has one (a closed one stays /dev/null).
  if (fcntl(0, F_GETFD) != -1) options.stdinFd = 0;
  const ToolExit exit = RunProgram(program, args, options);
  if (!exit) return NotStarted(adapter, FileNamePart(program), exit.failure);
  return *exit;
}

std::optional<std::string> RealToolFor(const std::vector<std::string>& args, std::string_view canonicalName) {
  const char* argv0 = args.empty() ? "" : args[0].c_str();
  const std::string names[] = {WithoutExe(FileNamePart(argv0)), std::string(canonicalName),
                               AdapterName(argv0)};
  std::vector<std::string> tried;
  for (const std::string& name : names) {
    if (name.empty() || std::find(tried.begin(), tried.end(), name) != tried.end()) continue;
    tried.push_back(name);
    if (std::optional<std::string> real = FindRealTool(name)) return real;
  }
  return std::nullopt;
}

std::optional<int> ServeWithRealTool(const std::vector<std::string>& args, std::string_view canonicalName) {
  const std::optional<std::string> real = RealToolFor(args, canonicalName);
  if (!real) return std::nullopt;
  return PassThrough(AdapterName(args.empty() ? "" : args[0].c_str()), *real, args);
}

}  // namespace tavrix::adapters
