#include "app/RunLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Paths.h"

namespace tavrix {
namespace {

// Opens the lock file without following a link left in its place (the link goes, its target is
// never touched).
int OpenLockFile(const std::string& path) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != ELOOP) return fd;
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
  }
  return -1;
}

// Whether `fd` is still the file at `path`: a holder removes the lock file as it ends, so a lock
// taken on the file it removed guards nothing.
bool StillAtPath(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

RunLock::~RunLock() {
  if (fd_ < 0) return;
  // Removed while still held, so the folder is left as the run found it.
  unlink(path_.c_str());
  close(fd_);
}

std::string RunLockFailureText(int error, const std::string& lockPath) {
  const std::string reason = std::string(std::strerror(error)) + " (" + lockPath + ")";
  if (error == EACCES || error == EPERM || error == EROFS)
    return "В этот каталог нельзя записывать, а TAVRIX хранит в нём файлы обмена: " + reason +
           ". Запустите программу из каталога, доступного для записи.";
  return "Не удалось создать файл блокировки каталога: " + reason + ".";
}

bool RunLock::Acquire(const std::string& folder) {
  if (fd_ >= 0) return true;
  failure_.clear();
  const std::string path = PathAppend(folder, kRunLockFile);
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int fd = OpenLockFile(path);
    if (fd < 0) {
      failure_ = RunLockFailureText(errno, path);
      return false;
    }
    int locked;
    while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
      const int error = errno;
      close(fd);
      failure_ = error == EWOULDBLOCK ? kRunLockedText : RunLockFailureText(error, path);
      return false;
    }
    if (StillAtPath(fd, path)) {
      fd_ = fd;
      path_ = path;
      return true;
    }
    close(fd);  // the previous holder removed it meanwhile: take the new one
  }
  failure_ = kRunLockedText;
  return false;
}

}  // namespace tavrix
