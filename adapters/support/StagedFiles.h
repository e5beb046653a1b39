#pragma once
// The adapters' own files: scratch copies and results written under a hidden name beside their
// final path, named as the program's own private files are, removed when the adapter gives up on them (also
// when it is ended by a signal).
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace tavrix::adapters {

// Writes every byte to `fd`, going on after a short or interrupted write; false when the file
// refuses.
bool WriteAll(int fd, std::string_view bytes);

// A hidden file created exclusively (not through a link) in `folder` with extension `ext` (no
// dot; may be empty); removed when the object goes. Empty path when it could not be created.
class ScratchFile {
 public:
  ScratchFile(const std::string& folder, const std::string& ext);
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile();
  const std::string& Path() const { return path_; }
  // Keeps the file: the destructor leaves it.
  void Release();

 private:
  std::string path_;
};

// A result file written under a temporary name beside its final path and renamed over it only by
// Commit; a StagedOutput that is not committed removes its temporary file.
class StagedOutput {
 public:
  explicit StagedOutput(std::string finalPath);
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;
  ~StagedOutput();

  // The name to write now (keeps the final name's extension, so tools that choose their format
  // by extension still do).
  const std::string& TempPath() const { return temp_; }
  const std::string& FinalPath() const { return final_; }
  // Renames the temporary file over the final path; false (and the temporary removed) when it
  // is missing or empty, or the rename fails.
  bool Commit();

 private:
  std::string final_;
  std::string temp_;
  bool committed_ = false;
};

// `bytes` written whole into a StagedOutput that then replaces `path`; with `mode`, the file gets
// those permissions and is on the disk before the rename. False (and `path` as it was) when any
// step fails or `bytes` is empty.
bool WriteStagedFile(const std::string& path, std::string_view bytes,
                     std::optional<mode_t> mode = std::nullopt);

// The list of files to remove when an ending signal arrives (see AdapterSupport.h).
void RegisterTemp(const std::string& path);
void UnregisterTemp(const std::string& path);

}  // namespace tavrix::adapters
