#include "ui/WindowSize.h"

#include "platform/Profile.h"

namespace tavrix {

std::optional<QSize> LoadWindowSize(const std::string& settingsFile) {
  const ProfileFile profile(settingsFile);
  const int width = profile.GetInt(kWindowSection, "Width", 0);
  const int height = profile.GetInt(kWindowSection, "Height", 0);
  if (width <= 0 || height <= 0) return std::nullopt;
  return QSize(width, height);
}

bool SaveWindowSize(const std::string& settingsFile, QSize size, QSize opening) {
  if (size == opening && !LoadWindowSize(settingsFile)) return true;
  ProfileFile profile(settingsFile);
  profile.WriteInt(kWindowSection, "Width", size.width());
  profile.WriteInt(kWindowSection, "Height", size.height());
  return profile.Save();
}

}  // namespace tavrix
