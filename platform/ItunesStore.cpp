#include "platform/ItunesStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/Paths.h"

namespace tavrix {
namespace {

// The XDG base folder for configuration: XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config.
std::optional<std::string> ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg);
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return std::nullopt;
  return PathAppend(home, ".config");
}

}  // namespace

std::optional<std::string> ItunesStoreFile(const std::string& belowProfile) {
  if (const char* profile = std::getenv("USERPROFILE")) return PathAppend(profile, belowProfile);
  const std::optional<std::string> config = ConfigHome();
  if (!config) return std::nullopt;
  return PathAppend(PathAppend(*config, kItunesOwnFolder), FileNamePart(belowProfile));
}

ItunesStoreLock::ItunesStoreLock(const std::string& store, const std::function<bool()>& giveUp) {
  const std::string folder = FolderPart(store);
  fd_ = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  while (!(held_ = flock(fd_, LOCK_EX | LOCK_NB) == 0)) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || giveUp()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

ItunesStoreLock::~ItunesStoreLock() {
  if (fd_ >= 0) close(fd_);  // releases the lock
}

}  // namespace tavrix
