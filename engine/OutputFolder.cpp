#include "engine/OutputFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/ResultCodes.h"
#include "platform/Paths.h"

namespace tavrix {
namespace {

bool IsFolderAt(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p: the missing folders below the nearest one that exists, from the top down; 0 or the
// errno of the first that could not be made. One made meanwhile by another worker is fine.
int MakeFolders(const std::string& folder) {
  std::vector<std::string> missing;
  for (std::string at = folder; !at.empty() && !IsFolderAt(at);) {
    missing.push_back(at);
    const std::size_t cut = at.find_last_of(kPathSeparator);
    at = cut == std::string::npos || cut == 0 ? std::string() : at.substr(0, cut);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (mkdir(it->c_str(), 0777) == 0) continue;
    const int error = errno;
    if (error != EEXIST) return error;
    if (!IsFolderAt(*it)) return ENOTDIR;  // a file or another thing holds the name
  }
  return 0;
}

}  // namespace

int MakeOutputFolder(const std::string& targetBase) {
  std::string path = FolderPart(targetBase);
  while (path.size() > 1 && path.back() == kPathSeparator) path.pop_back();
  if (path.empty() || IsFolderAt(path)) return kOk;
  const int error = MakeFolders(path);
  if (error == 0) return kOk;
  std::fprintf(stderr, "tavrix: cannot create the output folder %s: %s\n", path.c_str(),
               std::strerror(error));
  return kOutputFolderNotMade;
}

}  // namespace tavrix
