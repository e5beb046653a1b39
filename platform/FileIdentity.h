#pragma once
// Which file a path names, for telling whether two paths are the same file when one or both do
// not exist yet: the lexically normal path, the folder's device and inode with the name, and the
// device and inode of an existing file.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tavrix {

using FileId = std::pair<dev_t, ino_t>;

struct FileIdentity {
  std::string normal;            // absolute, ".", ".." and repeated separators removed
  std::optional<FileId> folder;  // the folder's, when it exists: with the name, the file's place
  std::optional<FileId> inode;   // the file's, when it exists

  std::string_view name() const;  // the file name part of `normal`
};

// The device and inode of what `path` names, links followed; nothing when it does not exist.
std::optional<FileId> IdOf(const std::string& path);
// An identity from what is already known of the path: its folder's id and its own.
FileIdentity IdentityOf(const std::string& path, const std::optional<FileId>& folder,
                        const std::optional<FileId>& inode);
// Looks both up.
FileIdentity IdentifyFile(const std::string& path);
// The same file: the same normal path, the same folder and name, or the same existing device and inode.
bool SameIdentity(const FileIdentity& a, const FileIdentity& b);
// Keys under which an identity is found again: equal keys for every way two identities can be
// the same (a hash each: equal keys still need SameIdentity). Nothing for a part that is missing.
std::optional<std::size_t> PathKey(const FileIdentity& file);
std::optional<std::size_t> PlaceKey(const FileIdentity& file);
std::optional<std::size_t> InodeKey(const FileIdentity& file);
// The absolute form of a path with ".", ".." and repeated separators removed, links untouched.
std::string LexicallyNormal(const std::string& path);

}  // namespace tavrix
