#include "platform/FileIdentity.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Paths.h"

namespace tavrix {

std::string LexicallyNormal(const std::string& path) {
  const std::string full = MakeAbsolute(path);
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= full.size()) {
    std::size_t next = full.find(kPathSeparator, at);
    if (next == std::string::npos) next = full.size();
    const std::string part = full.substr(at, next - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = next + 1;
  }
  std::string normal;
  for (const std::string& part : parts) normal += kPathSeparator + part;
  return normal.empty() ? std::string(1, kPathSeparator) : normal;
}

namespace {

// The nearest existing folder of `normal` resolved through its links, with the names below it that
// do not exist yet: an output folder still to be made names the same place before and after.
std::string ResolvedAsFarAsItExists(const std::string& normal) {
  std::string existing = normal;
  std::string below;
  while (existing.size() > 1) {
    const std::size_t cut = existing.rfind(kPathSeparator);
    below = below.empty() ? existing.substr(cut + 1) : PathAppend(existing.substr(cut + 1), below);
    existing = cut == 0 ? std::string(1, kPathSeparator) : existing.substr(0, cut);
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(existing.c_str(), nullptr),
                                                               &std::free);
    if (resolved) return PathAppend(resolved.get(), below);
  }
  return normal;
}

}  // namespace

FileIdentity IdentifyFile(const std::string& path) {
  FileIdentity identity;
  const std::string normal = LexicallyNormal(path);
  identity.canonical = ResolvedAsFarAsItExists(normal);
  struct stat st;
  if (stat(path.c_str(), &st) == 0) identity.inode = std::make_pair(st.st_dev, st.st_ino);
  return identity;
}

bool SameIdentity(const FileIdentity& a, const FileIdentity& b) {
  if (a.canonical == b.canonical) return true;
  return a.inode && b.inode && *a.inode == *b.inode;
}

}  // namespace tavrix
