#include "cli/NoJobReason.h"

#include <filesystem>
#include <system_error>

#include "app/ScanFolder.h"
#include "cli/PrintableText.h"

namespace tavrix {
namespace {

bool FindsAny(const std::string& folder, bool recurse) {
  bool found = false;
  ScanFolder(folder, recurse, [&found](const std::string&) { found = true; });
  return found;
}

std::string ExtensionList() {
  std::string list;
  for (const std::string_view extension : kScanExtensions) {
    if (!list.empty()) list += " ";
    list += extension;
  }
  return list;
}

}  // namespace

std::vector<std::string> NoJobReasons(const std::vector<std::string>& drop, bool recurse) {
  std::vector<std::string> reasons;
  for (const std::string& path : drop) {
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) continue;
    const std::string shown = EscapeControlCharacters(path);
    if (!recurse && FindsAny(path, true))
      reasons.push_back("no file to convert: " + shown +
                        " holds its files in sub-folders only; they are scanned with --set Rcs=1");
    else
      reasons.push_back("no file to convert: " + shown + " holds no file of a type converted here (" +
                        ExtensionList() + ")");
  }
  if (reasons.empty()) reasons.emplace_back("no file to convert");
  return reasons;
}

}  // namespace tavrix
