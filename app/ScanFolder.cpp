#include "app/ScanFolder.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "app/NameOrder.h"
#include "platform/Paths.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;

// A folder reached again through a link would be scanned for ever: the folders on the current
// descent are remembered and not entered twice.
bool OnDescent(const std::vector<std::string>& descent, const std::string& folder) {
  for (const std::string& ancestor : descent) {
    std::error_code ec;
    if (fs::equivalent(ancestor, folder, ec)) return true;
  }
  return false;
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
          std::vector<std::string>& descent) {
  const std::optional<std::vector<std::string>> names = ListInNameOrder(folder);
  if (!names) return;
  descent.push_back(folder);
  for (const std::string& name : *names) {
    const std::string path = PathAppend(folder, name);
    std::error_code statusError;
    const fs::file_status status = fs::status(path, statusError);
    if (statusError || !fs::exists(status)) continue;
    if (!fs::is_directory(status)) {
      const std::string extension = ExtensionOf(name);
      if (!extension.empty() && IsScanExtension(extension)) buildJob(path);
    } else if (name != "." && name != ".." && recurse && !OnDescent(descent, path)) {
      Scan(path, recurse, buildJob, descent);
    }
  }
  descent.pop_back();
}

}  // namespace

bool IsScanExtension(std::string_view extension) {
  for (std::string_view accepted : kScanExtensions)
    if (EqualsNoCase(accepted, extension)) return true;
  return false;
}

void ScanFolder(const std::string& folder, bool recurse,
                const std::function<void(const std::string&)>& buildJob) {
  std::vector<std::string> descent;
  Scan(folder, recurse, buildJob, descent);
}

}  // namespace tavrix
