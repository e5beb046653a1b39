#include "tags/CopyId3v2Block.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Files.h"
#include "tags/Id3v2Block.h"

namespace tavrix {
namespace {

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes the two parts into a new file `path` with the given permission bits.
bool WriteNewFile(const std::string& path, mode_t mode, std::span<const std::uint8_t> first,
                  std::span<const std::uint8_t> second) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool written =
      ::fchmod(fd, mode) == 0 && WriteAll(fd, first) && WriteAll(fd, second) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && written;
}

}  // namespace

std::size_t ExistingId3v2Length(std::span<const std::uint8_t> content) {
  return std::min(Id3v2TagLength(content).value_or(0), content.size());
}

bool CopyId3v2Block(const std::string& path, std::span<const std::uint8_t> block) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const auto content = ReadWholeFile(path);
  if (!content || content->empty()) return false;
  const std::span<const std::uint8_t> audio = std::span(*content).subspan(ExistingId3v2Length(*content));

  const std::string temp = SiblingTempName(path);
  if (!WriteNewFile(temp, st.st_mode & 07777, block, audio) || !ReplaceFile(temp, path)) {
    DeleteFileAt(temp);
    return false;
  }
  return true;
}

}  // namespace tavrix
