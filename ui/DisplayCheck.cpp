#include "ui/DisplayCheck.h"

#include <cstdlib>

namespace tavrix {
namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::string NoDisplayText() {
  if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM")) return {};
  return "tavrix: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window "
         "cannot open.\nConvert headless instead: ./run PATH... (or build/tavrix-cli PATH...).\n";
}

}  // namespace tavrix
