#include "adapters/support/StagedFiles.h"

#include <unistd.h>

#include <cstdint>
#include <optional>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/UniqueFile.h"

namespace tavrix::adapters {

ScratchFile::ScratchFile(const std::string& folder, const std::string& ext)
    : path_(CreateUniqueFile(AddSeparator(folder), kHiddenPrefix, ext)) {
  RegisterTemp(path_);
}

ScratchFile::~ScratchFile() {
  UnregisterTemp(path_);
  if (!path_.empty()) unlink(path_.c_str());
}

void ScratchFile::Release() {
  UnregisterTemp(path_);
  path_.clear();
}

StagedOutput::StagedOutput(std::string finalPath) : final_(std::move(finalPath)) {
  // Ending in the final name's extension so a tool that picks its format by the extension still does.
  temp_ = CreateUniqueFile(FolderPart(final_), kHiddenPrefix, ExtensionOf(FileNamePart(final_)));
  RegisterTemp(temp_);
}

StagedOutput::~StagedOutput() {
  UnregisterTemp(temp_);
  if (!committed_ && !temp_.empty()) unlink(temp_.c_str());
}

bool StagedOutput::Commit() {
  std::optional<std::uint64_t> size = FileSize(temp_);
  if (!size || *size == 0 || !ReplaceFile(temp_, final_)) return false;
  UnregisterTemp(temp_);
  committed_ = true;
  return true;
}

}  // namespace tavrix::adapters
