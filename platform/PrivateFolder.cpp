#include "platform/PrivateFolder.h"

#include <dirent.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/Paths.h"

namespace tavrix {

std::optional<std::string> MakePrivateFolder(const std::string& parent, const std::string& prefix) {
  std::string base = parent;
  if (base.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  }
  std::string pattern = MakeAbsolute(PathAppend(base, prefix + "XXXXXX"));
  if (mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  return pattern;
}

void RemovePrivateFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::vector<std::string> files;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      files.push_back(PathAppend(folder, name));
    }
    closedir(dir);
  }
  for (const std::string& file : files) {
    struct stat st;
    if (lstat(file.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) unlink(file.c_str());
  }
  rmdir(folder.c_str());
}

bool EnterThreadFolder(const std::string& folder) {
  // Threads share one current folder until one of them takes a copy of its own.
  if (unshare(CLONE_FS) != 0) return false;
  return chdir(folder.c_str()) == 0;
}

}  // namespace tavrix
