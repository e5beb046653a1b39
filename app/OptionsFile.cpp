#include "app/OptionsFile.h"

namespace tavrix {

void OptionsFile::Load(Settings& settings) const {
  ProfileFile profile(path_);
  for (const auto& [key, value] : overrides_) profile.WriteString(kSettingsSection, key, value);
  settings.Load(profile);
}

bool OptionsFile::Save(Settings& settings, std::optional<WindowPosition> window, MaximizedSize screen) const {
  if (!writeOnSave_) return true;
  return settings.Save(path_, window, screen);
}

}  // namespace tavrix
