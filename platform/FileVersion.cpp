/*
 * Answers a fixed version for the exact path the encoder search returns, 0 for others.
 */
#include "platform/FileVersion.h"

#include "platform/ItunesStandIn.h"

namespace tavrix {

std::uint32_t SystemFileVersionReader::FileVersionMS(const std::string& path) const {
  const std::optional<std::string> server = FindItunesStandIn();
  return server && *server == path ? kItunesStandInVersionMS : 0;
}

}  // namespace tavrix
