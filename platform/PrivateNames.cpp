#include "platform/PrivateNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/Paths.h"
#include "platform/PrivateFolder.h"

namespace tavrix {
namespace {

// A part that differs between two runs that happen to get the same process id.
std::uint32_t RunSalt() {
  static const std::uint32_t salt = [] {
    std::uint32_t value = 0;
    if (getrandom(&value, sizeof value, GRND_NONBLOCK) != sizeof value)
      value = static_cast<std::uint32_t>(getpid()) * 2654435761u ^ static_cast<std::uint32_t>(time(nullptr));
    return value;
  }();
  return salt;
}

bool RunAlive(pid_t pid) {
  return kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

std::string RunPrefix() {
  return std::string(kPrivatePrefix) + std::to_string(getpid()) + "-";
}

std::string PrivateStem(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  char unique[32];
  std::snprintf(unique, sizeof unique, "%08x%u", RunSalt(), counter.fetch_add(1));
  return PathAppend(folder.empty() ? std::string(".") : folder, RunPrefix() + unique);
}

std::optional<std::string> CreatePrivateFiles(const std::string& folder,
                                              const std::vector<std::string>& suffixes) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string stem = PrivateStem(folder);
    std::vector<std::string> made;
    bool clash = false;
    for (const std::string& suffix : suffixes) {
      const std::string path = stem + suffix;
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd < 0) {
        const int error = errno;
        for (const std::string& own : made) unlink(own.c_str());
        if (error != EEXIST) {
          errno = error;
          return std::nullopt;
        }
        clash = true;
        break;
      }
      close(fd);
      made.push_back(path);
    }
    if (!clash) return stem;
  }
  errno = EEXIST;
  return std::nullopt;
}

std::optional<std::string> CreatePrivateFile(const std::string& folder, std::string_view suffix) {
  const std::optional<std::string> stem = CreatePrivateFiles(folder, {std::string(suffix)});
  if (!stem) return std::nullopt;
  return *stem + std::string(suffix);
}

int OpenPrivateFile(const std::string& folder, std::string_view suffix, std::string& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = PrivateStem(folder) + std::string(suffix);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool IsPrivateName(std::string_view fileName) {
  return fileName.starts_with(kPrivatePrefix);
}

std::optional<pid_t> PrivateNameRun(std::string_view fileName) {
  if (!IsPrivateName(fileName)) return std::nullopt;
  const std::string_view rest = fileName.substr(kPrivatePrefix.size());
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos) return std::nullopt;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (error != std::errc{} || end != rest.data() + dash || pid <= 0) return std::nullopt;
  return pid;
}

void RemoveDeadRunLeftovers(const std::string& folder) {
  static std::mutex mutex;
  static std::set<std::string> seen;
  {
    std::lock_guard lock(mutex);
    if (!seen.insert(folder).second) return;
  }
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> leftovers;
  while (const dirent* entry = readdir(dir)) {
    const std::optional<pid_t> run = PrivateNameRun(entry->d_name);
    if (run && *run != getpid() && !RunAlive(*run)) leftovers.push_back(PathAppend(folder, entry->d_name));
  }
  closedir(dir);
  for (const std::string& path : leftovers) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      RemovePrivateFolder(path);
    else
      unlink(path.c_str());
  }
}

}  // namespace tavrix
