#include "app/DropSources.h"

#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/FileIdentity.h"
#include "platform/Paths.h"

namespace tavrix {

bool DropSources::Insert(std::string resolved) {
  const std::size_t key = std::hash<std::string>{}(resolved);
  if (index_.FindIf(key, [&](KeyTable::Id at) { return seen_[at - 1] == resolved; }) != 0) return false;
  seen_.push_back(std::move(resolved));
  index_.Add(key, seen_.size());
  return true;
}

bool DropSources::FirstTime(const std::string& path, bool notALink) {
  if (notALink) {
    const std::string normal = LexicallyNormal(path);
    const std::string folder = FolderPart(normal);
    if (folder != lastFolder_) {
      const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(folder.c_str(), nullptr),
                                                                 &std::free);
      lastFolder_ = resolved ? folder : std::string();
      lastResolved_ = resolved ? resolved.get() : "";
    }
    if (!lastFolder_.empty()) return Insert(PathAppend(lastResolved_, FileNamePart(normal)));
  }
  // Resolved through its links, so two hard links (two names, two results) stay two jobs.
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return Insert(resolved ? std::string(resolved.get()) : LexicallyNormal(path));
}

}  // namespace tavrix
