#pragma once
// The settings file: one member per key, named by the key, loaded once at start-up and saved
// when the main window goes. The values the worker reads are also kept in a ToolSettings, which
// Publish() and the setters below keep in step.
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ToolSettings.h"
#include "panel/PanelSettings.h"
#include "platform/FileVersion.h"
#include "platform/ItunesDispatch.h"
#include "platform/Profile.h"
#include "platform/Registry.h"

namespace tavrix {

inline constexpr const char* kSettingsFile = "./tavrix.ini";
inline constexpr const char* kSettingsSection = "Options";

// Buffer sizes of the text keys: at most size - 1 bytes are kept.
inline constexpr std::size_t kWmaTextSize = 16;
inline constexpr std::size_t kAacProfileTextSize = 200;
inline constexpr std::size_t kAzidGainSize = 6;
// The output folder is a path, and a path is never cut: a folder cut short names another folder.
inline constexpr std::size_t kPathTextSize = std::numeric_limits<std::size_t>::max();

// Registry keys looked up at start-up.
inline constexpr const char* kWm8eutilKey = "SOFTWARE\\Microsoft\\wm8eutil";
inline constexpr const char* kWmEncoderKey = "SOFTWARE\\Microsoft\\Windows Media\\Encoder";
inline constexpr const char* kWmaScriptName = "WMCmd.vbs";

// The window's top-left corner in screen pixels when the settings are saved.
struct WindowPosition {
  int left = 0;
  int top = 0;
};

// The size of a maximised window (SM_CXMAXIMIZED, SM_CYMAXIMIZED).
struct MaximizedSize {
  int width = 0;
  int height = 0;
};

// The panel's keys are the members of PanelSettings, so the panel and the file share one store.
class Settings : public PanelSettings {
 public:
  Settings() { Publish(); }
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Reads every key in the table's order; missing keys and a missing file give the defaults.
  void Load(const ProfileFile& profile);
  void Load(const std::string& path = kSettingsFile);
  // Writes every key in the save order. PosX and PosY are written (from `window`, raised to 0)
  // only when the corner lies inside `screen`; without a window they are left as they are.
  void Save(ProfileFile& profile, std::optional<WindowPosition> window, MaximizedSize screen);
  // Loads the file, writes the keys and saves it in one step; false when the file could not be
  // written (the old one is then left whole).
  bool Save(const std::string& path, std::optional<WindowPosition> window, MaximizedSize screen);

  // The start-up look-ups of the WMA tools and the iTunes version; "WMCmd.vbs" is looked for in
  // the current folder.
  void LookUpRegistry(const Registry& registry, const FileVersionReader& versions);

  // Copies the values the worker reads into tools().
  void Publish();
  ToolSettings& tools() { return tools_; }
  const ToolSettings& tools() const { return tools_; }

  // Setters of the keys the worker reads: they change the member and tools() together.
  void SetHidden(int value);
  void SetPriority(int value);
  void SetqFAAC(int value);
  void SetMP4Ext(int value);                   // also sets mp4Extension
  void SetAzidGain(const std::string& value);  // cut to kAzidGainSize - 1 whole characters

  // The keys the option panel does not use (the table gives the order they are read in). Type,
  // Channels, BR, UseSrcPath, Priority, Norm, Gain, Rcs and Path are also held by the main window,
  // which copies them in and out.
  int MINTRAY = 1;
  int Hidden = 0;
  int Type = 0;
  int Channels = 0;
  int BR = 0;
  int UseSrcPath = 1;
  int Norm = 0;
  int Gain = 0;
  int qFAAC = 500;
  int MP4Ext = 0;
  int MP4DEC = 0;
  int ShowHint = 1;
  int Rcs = 0;
  int TLVBR = 5;
  int TLVBRL = 0;
  std::string AzidGain = "";
  int PosX = 2;
  int PosY = 2;
  std::string Path = "./";
  int Workers = 1;   // conversions at once; 0 is one per processor core
  int KeepTree = 0;  // 1: a dropped folder's tree is rebuilt under the output folder
  int IfExists = 0;  // 0 replace an existing result, 1 skip the job

  // Values that follow from the keys or from the registry.
  std::string mp4Extension = ".mp4";  // ".m4a" when MP4Ext is nonzero
  std::string wm8eutilPath = "WM8EUTIL.exe";
  int itunesMajorVersion = 0;
  std::string wmaScriptPath = "WMCmd.vbs";
  std::string wmaScriptCommand = "cscript.exe \"WMCmd.vbs\"";

 private:
  ToolSettings tools_;
};

// Copies `text` into a text key's store of `size` bytes (at most size - 1 are kept).
void StoreSettingText(std::string& store, std::string_view text, std::size_t size);
// The same with the limit of size - 1 counted in whole characters.
void StoreSettingCharacters(std::string& store, std::string_view text, std::size_t size);

}  // namespace tavrix
