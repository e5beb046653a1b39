#include "adapters/wavpack/VersionCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/PrivateNames.h"

namespace tavrix::adapters {

namespace {

// The folder, made when missing; used only when it is a real folder of ours that no one else
// may write into.
std::optional<std::string> CacheFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime != nullptr && runtime[0] == '/'
                                 ? std::string(runtime) + "/tavrix"
                                 : "/tmp/tavrix-" + std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 022) != 0)
    return std::nullopt;
  return folder + "/";
}

std::optional<std::string> Identity(const std::string& binary) {
  struct stat st {};
  if (stat(binary.c_str(), &st) != 0) return std::nullopt;
  return binary + "\t" + std::to_string(st.st_dev) + "\t" + std::to_string(st.st_ino) + "\t" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "\t" +
         std::to_string(st.st_size);
}

std::string FileName(const std::string& question, const std::string& identity) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : question + "\n" + identity) hash = (hash ^ c) * 1099511628211ull;
  char name[40];
  std::snprintf(name, sizeof name, "answer-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

std::optional<std::string> CachedAnswer(const std::string& binary, const std::string& question) {
  const std::optional<std::string> folder = CacheFolder();
  const std::optional<std::string> identity = Identity(binary);
  if (!folder || !identity) return std::nullopt;
  const int fd = open((*folder + FileName(question, *identity)).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[1024];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0 && text.size() < 4096;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  // "question\nidentity\nanswer\n": the name's hash may collide, the text may not.
  const std::string head = question + "\n" + *identity + "\n";
  if (!text.starts_with(head) || !text.ends_with("\n")) return std::nullopt;
  return text.substr(head.size(), text.size() - head.size() - 1);
}

void KeepAnswer(const std::string& binary, const std::string& question, const std::string& answer) {
  const std::optional<std::string> folder = CacheFolder();
  const std::optional<std::string> identity = Identity(binary);
  if (!folder || !identity || answer.find('\n') != std::string::npos) return;
  const std::string temp = CreatePrivateFile(*folder, "").value_or(std::string());
  if (temp.empty()) return;
  const std::string text = question + "\n" + *identity + "\n" + answer + "\n";
  const int fd = open(temp.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  const bool written = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (fd >= 0 && close(fd) != 0) {
    unlink(temp.c_str());
    return;
  }
  if (!written || rename(temp.c_str(), (*folder + FileName(question, *identity)).c_str()) != 0)
    unlink(temp.c_str());
}

}  // namespace tavrix::adapters
