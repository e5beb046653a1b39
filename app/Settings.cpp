#include "app/Settings.h"

#include <algorithm>
#include <climits>

#include "app/SettingsTable.h"
#include "panel/AdvancedOptions.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Utf8Prefix.h"

namespace tavrix {
namespace {

// The number of the leading digits of `text`, or 0 when it does not start with a digit. Too
// many digits stop at the largest int.
int LeadingDigits(const std::string& text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

void ReadKey(Settings& s, const ProfileFile& profile, const SettingKey& k) {
  switch (k.kind) {
    case SettingKind::Int:
      s.*k.intMember = profile.GetInt(kSettingsSection, k.key, k.defaultInt);
      break;
    case SettingKind::Text:
      if (k.wholeCharacters)
        StoreSettingCharacters(s.*k.textMember,
                               profile.GetString(kSettingsSection, k.key, k.defaultText, std::string::npos),
                               k.size);
      else
        s.*k.textMember = profile.GetString(kSettingsSection, k.key, k.defaultText, k.size);
      break;
    case SettingKind::IntAsText:
      s.*k.intMember = LeadingDigits(profile.GetString(kSettingsSection, k.key, k.defaultText, k.size));
      break;
    case SettingKind::Position: {
      const int value = profile.GetInt(kSettingsSection, k.key, k.defaultInt);
      s.*k.intMember = value < 0 ? k.defaultInt : value;
      break;
    }
  }
}

}  // namespace

void StoreSettingText(std::string& store, std::string_view text, std::size_t size) {
  store = std::string(text.substr(0, size == 0 ? 0 : size - 1));
}

void StoreSettingCharacters(std::string& store, std::string_view text, std::size_t size) {
  store = Utf8Prefix(text, size == 0 ? 0 : size - 1);
}

void Settings::Load(const ProfileFile& profile) {
  for (const SettingKey& k : SettingsReadOrder()) ReadKey(*this, profile, k);
  mp4Extension = Mp4ExtensionFor(MP4Ext);
  Publish();
}

void Settings::Load(const std::string& path) {
  Load(ProfileFile(path));
}

void Settings::Save(ProfileFile& profile, std::optional<WindowPosition> window, MaximizedSize screen) {
  bool writePosition = false;
  if (window) {
    const int left = std::max(window->left, 0);
    const int top = std::max(window->top, 0);
    if (top < screen.height && left < screen.width) {
      PosX = left;
      PosY = top;
      writePosition = true;
    }
  }
  for (const char* name : SettingsSaveOrder()) {
    const SettingKey* k = FindSettingKey(name);
    if (k->kind == SettingKind::Position && !writePosition) continue;
    if (k->kind == SettingKind::Text)
      profile.WriteString(kSettingsSection, k->key, this->*k->textMember);
    else
      profile.WriteInt(kSettingsSection, k->key, this->*k->intMember);
  }
}

bool Settings::Save(const std::string& path, std::optional<WindowPosition> window, MaximizedSize screen) {
  ProfileFile profile(path);
  Save(profile, window, screen);
  return profile.Save();
}

void Settings::LookUpRegistry(const Registry& registry, const FileVersionReader& versions) {
  // The WMA 8 utility: its install folder, or the bare name for the program search.
  const auto wm8Folder = registry.ReadString(RegistryRoot::LocalMachine, kWm8eutilKey, "InstallDir", 260);
  wm8eutilPath = PathAppend(wm8Folder.value_or(""), "WM8EUTIL.exe");

  // The iTunes version: the major part of the automation server's file version.
  itunesMajorVersion = 0;
  if (const auto server = registry.ReadString(RegistryRoot::ClassesRoot, kItunesServerKey, "", 260))
    itunesMajorVersion = static_cast<int>(versions.FileVersionMS(TrimChars(*server, "\"")) >> 16);

  // The Windows Media Encoder script: one in the current folder wins over the installed one.
  std::string scriptFolder;
  if (!FileExists(kWmaScriptName)) {
    if (const auto folder = registry.ReadString(RegistryRoot::LocalMachine, kWmEncoderKey, "InstallDir", 260))
      scriptFolder = *folder;
  }
  wmaScriptPath = TrimChars(PathAppend(scriptFolder, std::string(kWmaScriptName) + "\""), "\"");
  wmaScriptCommand = "cscript.exe " + Quoted(wmaScriptPath);
  Publish();
}

void Settings::Publish() {
  tools_.SetHidden(Hidden);
  tools_.SetPriority(Priority);
  tools_.SetqFAAC(qFAAC);
  tools_.SetMP4Ext(MP4Ext);
  tools_.SetAzidGain(AzidGain);
  tools_.SetItunesMajorVersion(itunesMajorVersion);
  tools_.SetWm8eutilPath(wm8eutilPath);
  tools_.SetWmaScriptPath(wmaScriptPath);
  tools_.SetWmaScriptCommand(wmaScriptCommand);
}

void Settings::SetHidden(int value) {
  Hidden = value;
  tools_.SetHidden(value);
}

void Settings::SetPriority(int value) {
  Priority = value;
  tools_.SetPriority(value);
}

void Settings::SetqFAAC(int value) {
  qFAAC = value;
  tools_.SetqFAAC(value);
}

void Settings::SetMP4Ext(int value) {
  MP4Ext = value;
  mp4Extension = Mp4ExtensionFor(value);
  tools_.SetMP4Ext(value);
}

void Settings::SetAzidGain(const std::string& value) {
  StoreSettingCharacters(AzidGain, value, kAzidGainSize);
  tools_.SetAzidGain(AzidGain);
}

}  // namespace tavrix
