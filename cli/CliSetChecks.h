#pragma once
// The values --set takes, checked as the window's controls check them: list keys within the list
// their control shows, numbers within their control's range, texts within their store.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "panel/PanelSettings.h"

namespace tavrix {

// What a key allows, with the format `type` and the settings in effect (a list's items may depend on other
// keys, as the AAC encoder decides the AAC lists); nothing when the key has no rule.
std::optional<std::string> AllowedText(std::string_view key, int type, const PanelSettings& inEffect);

// The first refused value of `sets` as one line ("KEY=VALUE refused: KEY takes ..."), nothing
// when every value is allowed. `type` (the setting Type) and `inEffect` hold the settings file's
// values with the sets applied.
std::optional<std::string> CheckSetValues(const std::vector<std::pair<std::string, std::string>>& sets,
                                          int type, const PanelSettings& inEffect);

// CheckSetValues with the values `file` loads (its sets applied).
class OptionsFile;
std::optional<std::string> RefusedSetValue(const OptionsFile& file,
                                           const std::vector<std::pair<std::string, std::string>>& sets);

// For --help: the output formats with their Type indexes, and the choices of every list key
// with the default settings.
std::string ListChoicesHelpText();

}  // namespace tavrix
