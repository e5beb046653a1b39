#include "adapters/support/StagedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/PrivateNames.h"

namespace tavrix::adapters {
namespace {

// A private file in `folder` ending in ".ext" (nothing when `ext` is empty); empty when the folder
// refuses.
std::string CreateStagingFile(const std::string& folder, const std::string& ext) {
  return CreatePrivateFile(folder, ext.empty() ? std::string() : "." + ext).value_or(std::string());
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

ScratchFile::ScratchFile(const std::string& folder, const std::string& ext)
    : path_(CreateStagingFile(folder, ext)) {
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

bool WriteStagedFile(const std::string& path, std::string_view bytes, std::optional<mode_t> mode) {
  if (bytes.empty()) return false;
  StagedOutput staged(path);
  const int fd = open(staged.TempPath().c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool complete = WriteAll(fd, bytes) && (!mode || (fchmod(fd, *mode) == 0 && fsync(fd) == 0));
  return close(fd) == 0 && complete && staged.Commit();
}

StagedOutput::StagedOutput(std::string finalPath) : final_(std::move(finalPath)) {
  // Ending in the final name's extension so a tool that picks its format by the extension still does.
  temp_ = CreateStagingFile(FolderPart(final_), ExtensionOf(FileNamePart(final_)));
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
