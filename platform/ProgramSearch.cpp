#include "platform/ProgramSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/Paths.h"
#include "platform/Process.h"

namespace tavrix {
namespace {

// The name as given, then without a trailing ".exe" in any case.
std::vector<std::string> NameVariants(const std::string& name) {
  std::vector<std::string> names{name};
  constexpr std::string_view kExe = ".exe";
  if (name.size() > kExe.size() &&
      EqualsNoCase(std::string_view(name).substr(name.size() - kExe.size()), kExe))
    names.push_back(name.substr(0, name.size() - kExe.size()));
  return names;
}

std::string AbsoluteAgainst(const std::string& base, const std::string& path) {
  if (path.empty() || path.front() == kPathSeparator || base.empty()) return path;
  return PathAppend(base, path);
}

// The same folder however many separators end it.
std::string WithoutTrailingSeparators(std::string folder) {
  while (folder.size() > 1 && folder.back() == kPathSeparator) folder.pop_back();
  return folder;
}

// The installed adapters folder of a program in PREFIX/bin/: PREFIX/lib/tavrix/adapters.
std::string InstalledAdaptersFolder(const std::string& ownFolder) {
  const std::string own = WithoutTrailingSeparators(ownFolder);
  const std::size_t slash = own.rfind(kPathSeparator);
  if (ownFolder.empty() || slash == std::string::npos) return std::string();
  return PathAppend(own.substr(0, slash + 1), kInstalledAdaptersFolder);
}

}  // namespace

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> ProgramFolders(const std::string& ownFolder, const std::string& currentFolder,
                                        const char* pathVariable) {
  std::vector<std::string> candidates{ownFolder, currentFolder,
                                      ownFolder.empty() ? ownFolder : PathAppend(ownFolder, kAdaptersFolder),
                                      InstalledAdaptersFolder(ownFolder)};
  if (pathVariable != nullptr) {
    std::string_view rest(pathVariable);
    for (;;) {
      const std::size_t colon = rest.find(':');
      const std::string entry(rest.substr(0, colon));
      candidates.push_back(entry.empty() ? currentFolder : entry);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  std::vector<std::string> folders;
  for (const std::string& candidate : candidates) {
    if (candidate.empty()) continue;
    std::string folder = WithoutTrailingSeparators(AbsoluteAgainst(currentFolder, candidate));
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(std::move(folder));
  }
  return folders;
}

std::optional<std::string> FindInFolders(const std::string& name, const std::vector<std::string>& folders) {
  return LookUpProgram(name, folders).path;
}

namespace {

// Whether `path` is a program to start; otherwise notes in `lookup` why not, the first reason
// other than absence winning.
bool Judge(const std::string& path, ProgramLookup& lookup) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  if (S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0) return true;
  if (lookup.error == ENOENT) {
    lookup.error = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    lookup.candidate = path;
  }
  return false;
}

}  // namespace

ProgramLookup LookUpProgram(const std::string& name, const std::vector<std::string>& folders) {
  ProgramLookup lookup;
  lookup.error = ENOENT;
  lookup.candidate = name;
  if (name.empty()) return lookup;
  if (name.find(kPathSeparator) != std::string::npos) {
    if (Judge(name, lookup)) lookup.path = name;
    return lookup;
  }
  const std::vector<std::string> names = NameVariants(name);
  for (const std::string& folder : folders) {
    for (const std::string& candidate : names) {
      std::string full = PathAppend(folder, candidate);
      if (Judge(full, lookup)) {
        lookup.path = std::move(full);
        return lookup;
      }
    }
  }
  return lookup;
}

std::optional<std::string> ProgramSearch::Find(const std::string& name) {
  return LookUp(name).path;
}

ProgramLookup ProgramSearch::LookUp(const std::string& name) {
  if (name.empty()) return LookUpProgram(name, {});
  std::lock_guard lock(mutex_);
  const std::string current = pinnedFolder_ ? *pinnedFolder_ : CurrentFolder();
  if (name.find(kPathSeparator) != std::string::npos)
    return LookUpProgram(AbsoluteAgainst(current, name), {});
  const char* pathVariable = std::getenv("PATH");
  const std::string pathText = pathVariable != nullptr ? pathVariable : "";
  if (!listed_ || current != currentFolder_ || pathText != pathVariable_) {
    folders_ = ProgramFolders(OwnFolder(), current, pathVariable);
    currentFolder_ = current;
    pathVariable_ = pathText;
    listed_ = true;
    found_.clear();
  }
  if (auto known = found_.find(name); known != found_.end()) {
    ProgramLookup lookup;
    lookup.path = known->second;
    return lookup;
  }
  ProgramLookup lookup = LookUpProgram(name, folders_);
  if (lookup.path) found_.emplace(name, *lookup.path);
  return lookup;
}

void ProgramSearch::Forget(const std::string& name) {
  std::lock_guard lock(mutex_);
  found_.erase(name);
}

void ProgramSearch::PinCurrentFolder(std::string folder) {
  std::lock_guard lock(mutex_);
  pinnedFolder_ = std::move(folder);
}

}  // namespace tavrix
