#include "platform/SourceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrix {

bool CanOpenAsSource(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return regular;
}

}  // namespace tavrix
