#include "platform/UniqueFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace tavrix {

std::string CreateUniqueFile(const std::string& folder, const std::string& prefix, const std::string& ext) {
  static std::atomic<unsigned> counter{0};
  const std::string base = folder + prefix + std::to_string(getpid()) + "-";
  for (;;) {
    std::string path = base + std::to_string(counter.fetch_add(1)) + (ext.empty() ? "" : "." + ext);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
}

}  // namespace tavrix
