/*
 * Decides whether two paths name the same file, using three forms: the path tidied as text, the
 * path with its existing directories resolved, and the device and inode numbers. IdentifyFile
 * gathers them once, and SameIdentity accepts a match in one of them. The key functions hash one
 * form each, so files that agree in a form share that key; a shared key alone proves nothing, as
 * hashes can collide.
 */
#include "platform/FileIdentity.h"

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/Paths.h"

namespace tavrix {

namespace {

// An absolute path without ".", ".." or empty parts and no separator at its end: already normal.
bool IsNormal(std::string_view path) {
  // Relative paths, one-character paths and those ending in a separator stop here, and of these
  // only "/" is normal.
  if (path.size() < 2 || path[0] != kPathSeparator || path.back() == kPathSeparator) return path == "/";
  for (std::size_t at = 0; at < path.size(); ++at) {
    if (path[at] != kPathSeparator) continue;
    const std::string_view rest = path.substr(at + 1);
    if (rest.empty() || rest[0] == kPathSeparator) return false;
    if (rest[0] == '.' && (rest.size() == 1 || rest[1] == kPathSeparator)) return false;
    if (rest.substr(0, 2) == ".." && (rest.size() == 2 || rest[2] == kPathSeparator)) return false;
  }
  return true;
}

}  // namespace

// Works on the text alone: "/a/./b/../c" gives "/a/c" even if b is a link to another place. A ".."
// at the root stays at the root.
std::string LexicallyNormal(const std::string& path) {
  if (IsNormal(path)) return path;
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

// stat follows links, so a link and its target share an id. Any failure, not just a missing file,
// gives no id.
std::optional<FileId> IdOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

// Needs an absolute path. The last part is cut off before the first try, so a link there is kept
// by name. If /link leads to /data and "new" is missing, /link/new/file fails at /link/new,
// succeeds at /link and gives /data/new/file.
std::string ResolvedAsFarAsItExists(const std::string& normal) {
  std::string existing = normal;
  std::string below;
  while (existing.size() > 1) {
    const std::size_t cut = existing.rfind(kPathSeparator);
    below = below.empty() ? existing.substr(cut + 1) : PathAppend(existing.substr(cut + 1), below);
    existing = cut == 0 ? std::string(1, kPathSeparator) : existing.substr(0, cut);
    // Given a null buffer, realpath allocates the result with malloc, hence the free.
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(existing.c_str(), nullptr),
                                                               &std::free);
    if (resolved) return PathAppend(resolved.get(), below);
  }
  return normal;
}

FileIdentity IdentifyFile(const std::string& path) {
  std::string normal = LexicallyNormal(path);
  std::string canonical = ResolvedAsFarAsItExists(normal);
  return FileIdentity{std::move(normal), std::move(canonical), IdOf(path)};
}

bool SameIdentity(const FileIdentity& a, const FileIdentity& b) {
  if (a.normal == b.normal) return true;
  if (a.canonical == b.canonical) return true;
  // Both ids must exist, so two missing files do not match by lacking one. Hard links match here.
  return a.inode && b.inode && *a.inode == *b.inode;
}

namespace {

std::size_t Mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

std::size_t IdHash(const FileId& id) {
  return Mix(std::hash<dev_t>{}(id.first), std::hash<ino_t>{}(id.second));
}

}  // namespace

std::optional<std::size_t> PathKey(const FileIdentity& file) {
  return std::hash<std::string_view>{}(file.normal);
}

std::optional<std::size_t> CanonicalKey(const FileIdentity& file) {
  // The constants 2 here and 1 in InodeKey set the kinds of key apart, since the canonical text
  // often equals the normal one.
  return Mix(std::hash<std::string_view>{}(file.canonical), 2);
}

std::optional<std::size_t> InodeKey(const FileIdentity& file) {
  if (!file.inode) return std::nullopt;
  return Mix(IdHash(*file.inode), 1);
}

}  // namespace tavrix
