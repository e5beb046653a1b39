#include "app/ScanFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "app/NameOrder.h"
#include "platform/Paths.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;

using FolderId = std::pair<dev_t, ino_t>;

// A folder reached again by any path (a link, a bind mount) is not entered twice, so links cannot
// make the scan walk the same folders over and over.
bool FirstVisit(std::set<FolderId>& visited, const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) return true;
  return visited.insert({st.st_dev, st.st_ino}).second;
}

bool Accepted(const std::string& name) {
  const std::string extension = ExtensionOf(name);
  return !extension.empty() && IsScanExtension(extension);
}

// The entry names of a folder in name order; nothing when it cannot be listed.
std::optional<std::vector<std::string>> ListInNameOrder(const std::string& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  std::vector<std::string> names;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NameOrderLess(a, b); });
  return names;
}

void Scan(const std::string& folder, bool recurse, const std::function<void(const std::string&)>& buildJob,
          std::set<FolderId>& visited) {
  if (!FirstVisit(visited, folder)) return;
  const std::optional<std::vector<std::string>> names = ListInNameOrder(folder);
  if (!names) return;
  for (const std::string& name : *names) {
    const std::string path = PathAppend(folder, name);
    std::error_code statusError;
    const fs::file_status status = fs::status(path, statusError);
    if (statusError) {
      // It is there but cannot be examined (a path too long, a link loop): an accepted name still
      // becomes a job, whose line then says the file cannot be opened.
      if (statusError != std::errc::no_such_file_or_directory && Accepted(name)) buildJob(path);
      continue;
    }
    if (fs::is_regular_file(status)) {
      if (Accepted(name)) buildJob(path);
    } else if (fs::is_directory(status) && name != "." && name != ".." && recurse) {
      Scan(path, recurse, buildJob, visited);
    }
    // Pipes, devices and sockets are no sources.
  }
}

}  // namespace

bool IsScanExtension(std::string_view extension) {
  for (std::string_view accepted : kScanExtensions)
    if (EqualsNoCase(accepted, extension)) return true;
  return false;
}

void ScanFolder(const std::string& folder, bool recurse,
                const std::function<void(const std::string&)>& buildJob) {
  std::set<FolderId> visited;
  Scan(folder, recurse, buildJob, visited);
}

}  // namespace tavrix
