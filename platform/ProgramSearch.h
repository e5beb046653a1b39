#pragma once
// Finding tools by name for a whole run: the folders of the search order are listed once (a
// folder named twice is searched once), a program found is remembered by its name, and a name
// not found is searched again next time, so a tool installed during the run is found.
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrix {

// Whether `path` is a regular file this process may execute.
bool IsExecutableFile(const std::string& path);

// The folders FindProgram searches, in order, each once: `ownFolder`, `currentFolder`, the
// adapters folder beside the program, the installed one (../lib/tavrix/adapters), then each entry of
// `pathVariable` (an empty entry is `currentFolder`). Relative folders are made absolute against
// `currentFolder`.
std::vector<std::string> ProgramFolders(const std::string& ownFolder, const std::string& currentFolder,
                                        const char* pathVariable);

// The first executable regular file for `name` in `folders`: in each folder the name as given,
// then without a trailing ".exe" (any case).
std::optional<std::string> FindInFolders(const std::string& name, const std::vector<std::string>& folders);

// What a search found: the program, or why there is none (ENOENT for the name, or EACCES for the
// first file of the name that may not be executed, as the search passed over it).
struct ProgramLookup {
  std::optional<std::string> path;
  int error = 0;
  std::string candidate;
};
// FindInFolders, keeping the reason; a name with a '/' is judged as it stands.
ProgramLookup LookUpProgram(const std::string& name, const std::vector<std::string>& folders);

class ProgramSearch {
 public:
  // The absolute path of the program a command line's first word names (see FindProgram).
  // The folder list is made again only when PATH or the current folder has changed.
  std::optional<std::string> Find(const std::string& name);
  // Find, with the reason when nothing is found.
  ProgramLookup LookUp(const std::string& name);
  // Forgets what `name` was found as (the file could not be started).
  void Forget(const std::string& name);
  // From now on the search takes `folder` as the current folder, whatever the calling thread's
  // current folder is (workers that run in folders of their own search the run's folder).
  void PinCurrentFolder(std::string folder);

 private:
  std::mutex mutex_;  // the searches of several workers
  std::optional<std::string> pinnedFolder_;
  std::string currentFolder_;
  std::string pathVariable_;
  bool listed_ = false;
  std::vector<std::string> folders_;
  std::unordered_map<std::string, std::string> found_;
};

}  // namespace tavrix
