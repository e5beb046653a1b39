#pragma once
// The folder scan of a drop: every file of an accepted type inside a dropped folder becomes a job.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/FileIdentity.h"

namespace tavrix {

// Extensions the folder scan takes, compared without regard to case.
inline constexpr std::array<std::string_view, 20> kScanExtensions{
    "aac", "ac3", "aif", "ape", "avi", "dts", "flac", "mpa", "mp2", "mp3",
    "mp4", "m4a", "mpc", "ogg", "vob", "wav", "wma",  "ofr", "tta", "wv",
};

bool IsScanExtension(std::string_view extension);

// Lists `folder` in name order (NameOrderLess): a regular file with an accepted
// extension goes to `buildJob` (its full path), a sub-folder is scanned at once when `recurse`
// is set (depth first), once however many links lead to it and however long its path; pipes and
// devices are skipped. An accepted name that cannot be examined, or whose path is too long to be
// opened by name, still goes to `buildJob`. A folder that cannot be listed is skipped silently.
void ScanFolder(const std::string& folder, bool recurse,
                const std::function<void(const std::string&)>& buildJob);

// What the scan learnt of a file from the folder it holds open: no look-up by path needed.
struct ScannedFile {
  FileId file;  // the device and inode of what the name leads to
};

// The same, handing on the ids of each file it could examine (nullptr for one it could not).
void ScanFolder(const std::string& folder, bool recurse,
                const std::function<void(const std::string&, const ScannedFile*)>& buildJob);

}  // namespace tavrix
