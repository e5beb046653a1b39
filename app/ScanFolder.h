#pragma once
// The folder scan of a drop: every file of an accepted type inside a dropped folder becomes a job.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SourceFormats.h"
#include "platform/FileIdentity.h"

namespace tavrix {

// Extensions the folder scan takes, compared without regard to case: every one the source table
// routes, in alphabetical order.
inline constexpr const auto& kScanExtensions = kRoutedExtensions;

bool IsScanExtension(std::string_view extension);

// Lists `folder` in name order (NameOrderLess): a regular file with an accepted
// extension goes to `buildJob` (its full path), a sub-folder is scanned at once when `recurse`
// is set (depth first), once however many links lead to it and however long its path; pipes and
// devices are skipped. An accepted name that cannot be examined, or whose path is too long to be
// opened by name, still goes to `buildJob`. A folder that cannot be opened or listed is skipped,
// and named to `passedOver` with the reason. A sub-folder that is one of `skippedFolders` (the
// same folder, by any path) is not entered.
void ScanFolder(const std::string& folder, bool recurse,
                const std::function<void(const std::string&)>& buildJob,
                const std::vector<std::string>& skippedFolders = {},
                const std::function<void(const std::string&)>& passedOver = {});

// What the scan learnt of a file from the folder it holds open: no look-up by path needed.
struct ScannedFile {
  FileId file;             // the device and inode of what the name leads to
  bool maybeLink;          // the name may be a link (then the folder's resolved path and the name do not
                           // name the file itself)
  std::uint64_t size = 0;  // its size when examined
};

// The same, handing on what it learnt of each file it could examine (nullptr for one it could not).
void ScanFolder(const std::string& folder, bool recurse,
                const std::function<void(const std::string&, const ScannedFile*)>& buildJob,
                const std::vector<std::string>& skippedFolders = {},
                const std::function<void(const std::string&)>& passedOver = {});

}  // namespace tavrix
