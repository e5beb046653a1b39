#include "app/ScanFolder.h"

#include <filesystem>
#include <system_error>
#include <vector>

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

void Scan(const std::string& folder, bool recurse, const std::function<void(const std::string&)>& buildJob,
          std::vector<std::string>& descent) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  descent.push_back(folder);
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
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
