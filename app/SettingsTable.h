#pragma once
// The table of settings keys: kind, default, member and meaning, in the order they are read,
// and the order in which they are written.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "app/Settings.h"

namespace tavrix {

enum class SettingKind {
  Int,        // a decimal number, a leading minus allowed
  Text,       // a text of at most size - 1 bytes
  IntAsText,  // read as text; its leading digits give the number, 0 when it starts otherwise
  Position,   // a window coordinate: negative values read as the default; written conditionally
};

struct SettingKey {
  const char* key;
  SettingKind kind;
  int defaultInt;           // Int, IntAsText and Position
  const char* defaultText;  // Text and IntAsText
  std::size_t size;         // Text and IntAsText: buffer size
  int Settings::*intMember;
  std::string Settings::*textMember;
  const char* meaning;  // short English description, for help texts
  // Text: the limit of size - 1 counts whole characters rather than bytes.
  bool wholeCharacters = false;
};

// Every key, in the order the settings file is read.
std::span<const SettingKey> SettingsReadOrder();
// Every key name, in the order the settings file is written.
std::span<const char* const> SettingsSaveOrder();
// The key of this name, without regard to case; nullptr when there is none.
const SettingKey* FindSettingKey(std::string_view name);
// The value of a key as it is written to the file.
std::string SettingValueText(const Settings& settings, const SettingKey& key);
// The default of a key as text.
std::string SettingDefaultText(const SettingKey& key);

}  // namespace tavrix
