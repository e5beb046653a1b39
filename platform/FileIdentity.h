#pragma once
// Which file a path names, for telling whether two paths are the same file when one or both do
// not exist yet: the lexically normal path, the path with its folder resolved through its links
// (as far as it exists), and the device and inode of an existing file.
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>

namespace tavrix {

using FileId = std::pair<dev_t, ino_t>;

struct FileIdentity {
  std::string normal;           // absolute, ".", ".." and repeated separators removed
  std::string canonical;        // the nearest existing folder resolved, and the names below it
  std::optional<FileId> inode;  // the file's, when it exists
};

// The device and inode of what `path` names, links followed; nothing when it does not exist.
std::optional<FileId> IdOf(const std::string& path);
// `normal` (a lexically normal path) with its nearest existing folder resolved through its links:
// a folder still to be made names the same place before and after.
std::string ResolvedAsFarAsItExists(const std::string& normal);
// Looks both up.
FileIdentity IdentifyFile(const std::string& path);
// The same file: the same normal or resolved path, or the same existing device and inode.
bool SameIdentity(const FileIdentity& a, const FileIdentity& b);
// Keys under which an identity is found again: equal keys for every way two identities can be
// the same (a hash each: equal keys still need SameIdentity). Nothing for a part that is missing.
std::optional<std::size_t> PathKey(const FileIdentity& file);
std::optional<std::size_t> CanonicalKey(const FileIdentity& file);
std::optional<std::size_t> InodeKey(const FileIdentity& file);
// The absolute form of a path with ".", ".." and repeated separators removed, links untouched.
std::string LexicallyNormal(const std::string& path);

}  // namespace tavrix
