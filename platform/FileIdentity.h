#pragma once
// Which file a path names, for telling whether two paths are the same file when one or both do
// not exist yet: the folder resolved through its links plus the name, and the device and inode
// of an existing file.
#include <sys/types.h>

#include <optional>
#include <string>

namespace tavrix {

struct FileIdentity {
  std::string canonical;  // resolved folder + name; a missing folder resolved as far as it exists
  std::optional<std::pair<dev_t, ino_t>> inode;  // the file's, when it exists
};

FileIdentity IdentifyFile(const std::string& path);
// The same file: the same resolved path, or the same existing device and inode.
bool SameIdentity(const FileIdentity& a, const FileIdentity& b);
// The absolute form of a path with ".", ".." and repeated separators removed, links untouched.
std::string LexicallyNormal(const std::string& path);

}  // namespace tavrix
