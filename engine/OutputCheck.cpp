#include "engine/OutputCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/ResultCodes.h"
#include "platform/Files.h"

namespace tavrix {

namespace {

// Size of an openable file, low 32 bits; nothing when it cannot be opened.
std::optional<std::uint32_t> OpenedSize(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  close(fd);
  if (!ok) return std::nullopt;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size));
}

}  // namespace

int CheckDecoderOutput(const JobRecord& job, std::uint64_t minimumSize, int code) {
  if (code == kOk) {
    std::optional<std::uint32_t> size = OpenedSize(job.sourcePath);
    if (!size || *size < minimumSize) code = kDecodeError;
  }
  if (code != kOk) DeleteFileAt(job.sourcePath);
  return code;
}

}  // namespace tavrix
