#pragma once
// File operations the steps rely on. All return false (or nothing) on failure and never throw.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

bool FileExists(const std::string& path);  // any existing entry
bool IsFolder(const std::string& path);
bool IsRegularFile(const std::string& path);
std::optional<std::uint64_t> FileSize(const std::string& path);
// Deletes a file; true when it is gone afterwards.
bool DeleteFileAt(const std::string& path);
// Copies src over dst (dst replaced whole: written beside it, then renamed over).
bool CopyFileOver(const std::string& src, const std::string& dst);
// Makes `dst` another name of the file `src` (the same file system), replacing what stood there
// in one step; false, with nothing changed, where the system refuses the link.
bool LinkFileOver(const std::string& src, const std::string& dst);
// Moves src to dst, replacing dst in one step; across file systems copies then deletes src.
bool MoveFileOver(const std::string& src, const std::string& dst);
// Renames src over dst in one step (same file system only).
bool ReplaceFile(const std::string& src, const std::string& dst);
// The same file: equal after normalisation, or the same existing device and inode.
bool SameFile(const std::string& a, const std::string& b);
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);
// Writes the whole file through a sibling temporary file and a rename.
bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size);
// Creates or truncates a file for writing without following a symbolic link in its place
// (an existing link is removed first). Returns an open descriptor or -1.
int CreateFileNoFollow(const std::string& path);
// Opens a file the program created itself for appending, without following a link: it must be a
// regular file of our own with no other name (a hard link planted in its place is refused).
// Returns an open descriptor or -1.
int OpenOwnFileForAppend(const std::string& path);
// A sibling temporary name for `path` that does not exist yet.
std::string SiblingTempName(const std::string& path);

}  // namespace tavrix
