#include "app/DropSources.h"

#include <cstdlib>
#include <memory>

#include "platform/FileIdentity.h"

namespace tavrix {

bool DropSources::FirstTime(const std::string& path) {
  // Resolved through its links, so two hard links (two names, two results) stay two jobs.
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return seen_.insert(resolved ? std::string(resolved.get()) : LexicallyNormal(path)).second;
}

}  // namespace tavrix
