#include "app/ScanFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/NameOrder.h"
#include "platform/Paths.h"
#include "platform/PrivateNames.h"

namespace tavrix {
namespace {

using FolderId = FileId;

// Folders are opened relative to their parent's descriptor, so a folder whose own path is longer
// than the system takes by name is still listed.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

class FolderFd {
 public:
  explicit FolderFd(int fd) : fd_(fd) {}
  ~FolderFd() {
    if (fd_ >= 0) close(fd_);
  }
  FolderFd(const FolderFd&) = delete;
  FolderFd& operator=(const FolderFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A folder reached again by any path (a link, a bind mount) is not entered twice, so links cannot
// make the scan walk the same folders over and over.
bool FirstVisit(std::set<FolderId>& visited, int folderFd) {
  struct stat st;
  if (fstat(folderFd, &st) != 0) return false;
  return visited.insert({st.st_dev, st.st_ino}).second;
}

bool Accepted(const std::string& name) {
  const std::string extension = ExtensionOf(name);
  return !extension.empty() && IsScanExtension(extension);
}

struct Entry {
  std::string name;
  bool maybeLink;  // the listing says a link, or cannot say
};

// The entries of an open folder in name order, "." and ".." left out; nothing when it cannot be
// listed. The folder's own descriptor stays open for the entries' look-ups.
std::optional<std::vector<Entry>> ListInNameOrder(int folderFd) {
  const int listFd = fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (listFd < 0) return std::nullopt;
  DIR* listing = fdopendir(listFd);
  if (listing == nullptr) {
    close(listFd);
    return std::nullopt;
  }
  rewinddir(listing);
  // Each name's order key made once, not at every comparison.
  struct Keyed {
    std::u16string key;
    Entry entry;
  };
  std::vector<Keyed> keyed;
  while (const dirent* found = readdir(listing)) {
    std::string name = found->d_name;
    if (name == "." || name == "..") continue;
    const bool maybeLink = found->d_type == DT_LNK || found->d_type == DT_UNKNOWN;
    keyed.push_back({NameOrderKey(name), {std::move(name), maybeLink}});
  }
  closedir(listing);
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.key != b.key ? a.key < b.key : a.entry.name < b.entry.name;
  });
  std::vector<Entry> entries;
  entries.reserve(keyed.size());
  for (Keyed& k : keyed) entries.push_back(std::move(k.entry));
  return entries;
}

using ScanCallback = std::function<void(const std::string&, const ScannedFile*)>;
using Callback = std::function<void(const std::string&)>;

void PassOver(const Callback& passedOver, const std::string& folder, int error) {
  if (passedOver) passedOver("folder not read: " + std::string(std::strerror(error)) + " (" + folder + ")");
}

void Scan(int folderFd, const std::string& folder, bool recurse, const ScanCallback& buildJob,
          const Callback& passedOver, std::set<FolderId>& visited, const std::set<FolderId>& skipped) {
  if (!FirstVisit(visited, folderFd)) return;
  const std::optional<std::vector<Entry>> entries = ListInNameOrder(folderFd);
  if (!entries) {
    PassOver(passedOver, folder, errno);
    return;
  }
  for (const auto& [name, maybeLink] : *entries) {
    // The program's own staged results and temporaries (a killed run's leftovers among them) are
    // never sources.
    if (IsPrivateName(name)) continue;
    const std::string path = PathAppend(folder, name);
    struct stat st;
    if (fstatat(folderFd, name.c_str(), &st, 0) != 0) {
      // It is there but cannot be examined (a link loop, a link too long): an accepted name still
      // becomes a job, whose line then says the file cannot be opened.
      if (errno != ENOENT && Accepted(name)) buildJob(path, nullptr);
      continue;
    }
    if (S_ISREG(st.st_mode)) {
      // A path the system cannot open by name still goes on: its job gets its line.
      if (Accepted(name)) {
        const ScannedFile scanned{{st.st_dev, st.st_ino}, maybeLink, static_cast<std::uint64_t>(st.st_size)};
        buildJob(path, &scanned);
      }
    } else if (S_ISDIR(st.st_mode) && recurse && !skipped.contains({st.st_dev, st.st_ino})) {
      const FolderFd sub(openat(folderFd, name.c_str(), kFolderFlags));
      if (sub.get() >= 0)
        Scan(sub.get(), path, recurse, buildJob, passedOver, visited, skipped);
      else
        PassOver(passedOver, path, errno);
    }
    // Pipes, devices and sockets are no sources.
  }
}

}  // namespace

bool IsScanExtension(std::string_view extension) {
  return RoutesExtension(extension);
}

void ScanFolder(const std::string& folder, bool recurse, const Callback& buildJob,
                const std::vector<std::string>& skippedFolders, const Callback& passedOver) {
  ScanFolder(
      folder, recurse, [&](const std::string& path, const ScannedFile*) { buildJob(path); }, skippedFolders,
      passedOver);
}

void ScanFolder(const std::string& folder, bool recurse, const ScanCallback& buildJob,
                const std::vector<std::string>& skippedFolders, const Callback& passedOver) {
  const FolderFd root(open(folder.c_str(), kFolderFlags));
  if (root.get() < 0) {
    PassOver(passedOver, folder, errno);
    return;
  }
  std::set<FolderId> skipped;
  for (const std::string& skippedFolder : skippedFolders) {
    struct stat st;
    if (!skippedFolder.empty() && stat(skippedFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      skipped.insert({st.st_dev, st.st_ino});
  }
  std::set<FolderId> visited;
  Scan(root.get(), folder, recurse, buildJob, passedOver, visited, skipped);
}

}  // namespace tavrix
