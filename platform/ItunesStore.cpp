#include "platform/ItunesStore.h"

#include <cstdlib>

#include "platform/Paths.h"

namespace tavrix {
namespace {

// The XDG base folder for configuration: XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config.
std::optional<std::string> ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg);
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return std::nullopt;
  return PathAppend(home, ".config");
}

}  // namespace

std::optional<std::string> ItunesStoreFile(const std::string& belowProfile) {
  if (const char* profile = std::getenv("USERPROFILE")) return PathAppend(profile, belowProfile);
  const std::optional<std::string> config = ConfigHome();
  if (!config) return std::nullopt;
  return PathAppend(PathAppend(*config, kItunesOwnFolder), FileNamePart(belowProfile));
}

}  // namespace tavrix
