#include "engine/OutputFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/ResultCodes.h"
#include "platform/Paths.h"

namespace tavrix {
namespace {

bool IsFolderAt(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p: each missing folder from the top down; 0 or the errno of the first that failed.
int MakeFolders(const std::string& folder) {
  for (std::size_t at = folder.find(kPathSeparator, 1);; at = folder.find(kPathSeparator, at + 1)) {
    const std::string part = folder.substr(0, at);
    if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolderAt(part))) {
      // A name taken by something else than a folder fails as ENOTDIR.
      return errno == EEXIST ? ENOTDIR : errno;
    }
    if (at == std::string::npos) return 0;
  }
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
