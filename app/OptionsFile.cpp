#include "app/OptionsFile.h"

#include <cerrno>

namespace tavrix {

void OptionsFile::Load(Settings& settings) const {
  ProfileFile profile(path_);
  for (const auto& [key, value] : overrides_) profile.WriteString(kSettingsSection, key, value);
  settings.Load(profile);
}

bool OptionsFile::Save(Settings& settings, std::optional<WindowPosition> window, MaximizedSize screen) const {
  if (!writeOnSave_) return true;
  errno = 0;
  const bool saved = settings.Save(path_, window, screen);
  if (!saved) saveError_ = errno != 0 ? errno : EIO;
  return saved;
}

}  // namespace tavrix
