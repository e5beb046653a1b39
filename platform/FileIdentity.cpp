#include "platform/FileIdentity.h"

#include <sys/stat.h>

#include <string_view>

#include "platform/Paths.h"

namespace tavrix {

std::string LexicallyNormal(const std::string& path) {
  const std::string full = MakeAbsolute(path);
  std::string normal;
  std::size_t at = 0;
  while (at <= full.size()) {
    std::size_t next = full.find(kPathSeparator, at);
    if (next == std::string::npos) next = full.size();
    const std::string_view part(full.data() + at, next - at);
    if (part == "..") {
      const std::size_t last = normal.rfind(kPathSeparator);
      normal.resize(last == std::string::npos ? 0 : last);
    } else if (!part.empty() && part != ".") {
      normal += kPathSeparator;
      normal += part;
    }
    at = next + 1;
  }
  return normal.empty() ? std::string(1, kPathSeparator) : normal;
}

std::optional<FileId> IdOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

FileIdentity IdentityOf(const std::string& path, const std::optional<FileId>& folder,
                        const std::optional<FileId>& inode) {
  FileIdentity identity;
  identity.normal = LexicallyNormal(path);
  if (folder) {
    identity.located = std::to_string(folder->first) + ':' + std::to_string(folder->second) + kPathSeparator +
                       FileNamePart(identity.normal);
  }
  identity.inode = inode;
  return identity;
}

FileIdentity IdentifyFile(const std::string& path) {
  const std::string normal = LexicallyNormal(path);
  return IdentityOf(normal, IdOf(FolderPart(normal)), IdOf(path));
}

bool SameIdentity(const FileIdentity& a, const FileIdentity& b) {
  if (a.normal == b.normal) return true;
  if (!a.located.empty() && a.located == b.located) return true;
  return a.inode && b.inode && *a.inode == *b.inode;
}

}  // namespace tavrix
