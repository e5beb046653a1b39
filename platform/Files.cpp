#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/NameLimit.h"
#include "platform/Paths.h"

namespace tavrix {

namespace {

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Copies the rest of `in` into `out`.
bool CopyDescriptor(int in, int out) {
  // copy_file_range lets the file system share or copy in the kernel; plain reads where it cannot.
  for (;;) {
    ssize_t n = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (n == 0) return true;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF) break;
    return false;
  }
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (!WriteAll(out, buffer, static_cast<std::size_t>(n))) return false;
  }
}

// Creates a fresh sibling temporary file of `path`; returns its descriptor and name.
int CreateSiblingTemp(const std::string& path, mode_t mode, std::string& tempName) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName = SiblingTempName(path);
    int fd = open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Finishes a temporary file written beside `path`: closes it and renames it over `path`.
bool CommitTemp(int fd, bool written, const std::string& tempName, const std::string& path) {
  bool ok = close(fd) == 0 && written;
  if (ok && rename(tempName.c_str(), path.c_str()) == 0) return true;
  unlink(tempName.c_str());
  return false;
}

std::string Normalised(const std::string& path) {
  std::string full = MakeAbsolute(path);
  while (full.size() > 1 && full.back() == kPathSeparator) full.pop_back();
  return full;
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool DeleteFileAt(const std::string& path) {
  if (unlink(path.c_str()) == 0) return true;
  return errno == ENOENT;
}

bool CopyFileOver(const std::string& src, const std::string& dst) {
  int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(in);
    return false;
  }
  std::string tempName;
  int out = CreateSiblingTemp(dst, st.st_mode & 07777, tempName);
  if (out < 0) {
    close(in);
    return false;
  }
  bool copied = CopyDescriptor(in, out);
  close(in);
  return CommitTemp(out, copied, tempName, dst);
}

bool LinkFileOver(const std::string& src, const std::string& dst) {
  struct stat from;
  struct stat to;
  if (stat(src.c_str(), &from) != 0 || !S_ISREG(from.st_mode)) return false;
  // Already a name of it (a rename onto it would leave the temporary name behind).
  if (lstat(dst.c_str(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino) return true;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string tempName = SiblingTempName(dst);
    if (link(src.c_str(), tempName.c_str()) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (rename(tempName.c_str(), dst.c_str()) == 0) return true;
    unlink(tempName.c_str());
    return false;
  }
  return false;
}

bool MoveFileOver(const std::string& src, const std::string& dst) {
  if (rename(src.c_str(), dst.c_str()) == 0) return true;
  if (errno != EXDEV) return false;
  // Another file system: the copy replaces dst whole, and only then does src go.
  if (!CopyFileOver(src, dst)) return false;
  return unlink(src.c_str()) == 0;
}

bool ReplaceFile(const std::string& src, const std::string& dst) {
  return rename(src.c_str(), dst.c_str()) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (Normalised(a) == Normalised(b)) return true;
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[1 << 16];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return std::nullopt;
    }
    data.insert(data.end(), buffer, buffer + n);
  }
  close(fd);
  return data;
}

bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size) {
  struct stat st;
  bool existed = stat(path.c_str(), &st) == 0;
  std::string tempName;
  int fd = CreateSiblingTemp(path, 0666, tempName);
  if (fd < 0) return false;
  if (existed) fchmod(fd, st.st_mode & 07777);  // the replacement keeps the old file's permissions
  // Flushed before the rename, so a crash leaves either the old file or the whole new one.
  bool written = WriteAll(fd, data, size) && fsync(fd) == 0;
  return CommitTemp(fd, written, tempName, path);
}

int CreateFileNoFollow(const std::string& path) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno != ELOOP) return -1;
    // A symbolic link in its place: the link goes, its target is never touched.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
  }
  return -1;
}

int OpenOwnFileForAppend(const std::string& path) {
  // Non-blocking only while it is checked: a FIFO in its place must not hold us up.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == geteuid() &&
      fcntl(fd, F_SETFL, O_APPEND) == 0)
    return fd;
  close(fd);
  return -1;
}

std::string SiblingTempName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  // Hidden and ending in digits, so no folder scan takes it for an audio file.
  const std::string folder = FolderPart(path);
  const std::string pid = std::to_string(getpid());
  // Room for the dots, the process id and a counter of up to ten digits.
  const std::size_t marks = 3 + pid.size() + 10;
  const std::size_t limit = NameLimit(folder);
  const std::string name = FitName(FileNamePart(path), limit > marks ? limit - marks : 0);
  std::string base = folder + "." + name + "." + pid + ".";
  for (;;) {
    std::string name = base + std::to_string(counter.fetch_add(1));
    if (!FileExists(name)) return name;
  }
}

}  // namespace tavrix
