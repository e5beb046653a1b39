#pragma once
// Which file a path names, for telling whether two paths are the same file when one or both do
// not exist yet: the folder resolved through its links plus the name, and the device and inode
// of an existing file.
#include <sys/types.h>

#include <cstdint>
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
// What a file is at one moment: the entry itself (a link is not followed), its size and time.
// A file replaced, rewritten or moved in its place has another stamp.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedSeconds = 0;
  long modifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> StampOf(const std::string& path);

// The absolute form of a path with ".", ".." and repeated separators removed, links untouched.
std::string LexicallyNormal(const std::string& path);

}  // namespace tavrix
