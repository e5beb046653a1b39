#include "app/RunLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Paths.h"

namespace tavrix {
namespace {

// Opens the lock file without following a link left in its place (the link goes, its target is
// never touched); the file itself stays, since removing a lock file races with its next holder.
int OpenLockFile(const std::string& path) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != ELOOP) return fd;
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
  }
  return -1;
}

}  // namespace

RunLock::~RunLock() {
  if (fd_ >= 0) close(fd_);
}

bool RunLock::Acquire(const std::string& folder) {
  if (fd_ >= 0) return true;
  const int fd = OpenLockFile(PathAppend(folder, kRunLockFile));
  if (fd < 0) return false;
  int locked;
  while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace tavrix
