#pragma once
// The settings the advanced options dialog edits, named by their keys, and what the main
// window lends the dialog to read and store them (the panel does not know the settings file).
#include <string>

#include "engine/WorkerCount.h"

namespace tavrix {

inline constexpr int kAzidGainMaxChars = 5;  // the 6-byte AzidGain store
inline constexpr int kFaacQualityMin = 10;
inline constexpr int kFaacQualityMax = 500;
inline constexpr int kWorkersMin = 0;  // one per processor core

// The defaults are the dialog's constructor values.
struct AdvancedOptions {
  int Hidden = 0;        // run the external tools with hidden windows
  std::string AzidGain;  // gain option of the besweet decoder
  int qFAAC = 0;         // faac quality used with an ABR bitrate
  int MP4Ext = -1;       // 0 ".mp4", any other value ".m4a"
  int MP4DEC = -1;       // 0 faad, any other value neroaacdec
  int ShowHint = 0;      // tooltips on
  int MINTRAY = 0;       // minimising hides the window in the tray
  int Workers = 1;       // files converted at once, 0 one per processor core
  int KeepTree = 0;      // a dropped folder's tree is rebuilt under the output folder
  int IfExists = -1;     // 0 an existing result is replaced, any other value the job is skipped

  bool operator==(const AdvancedOptions&) const = default;
};

// The AAC-in-MP4 result extension for MP4Ext: ".mp4" for 0 only.
inline std::string Mp4ExtensionFor(int MP4Ext) {
  return MP4Ext != 0 ? ".m4a" : ".mp4";
}

class AdvancedSettingsPort {
 public:
  virtual ~AdvancedSettingsPort() = default;
  // The settings as they are now.
  virtual AdvancedOptions ReadAdvancedOptions() const = 0;
  // Stores the settings (AzidGain into its 6-byte store), mp4Extension as
  // Mp4ExtensionFor(MP4Ext), and the copies the worker reads.
  virtual void WriteAdvancedOptions(const AdvancedOptions& options) = 0;
  // Rebuilds the option panel of the selected format.
  virtual void SwitchOutputPanel() = 0;
};

}  // namespace tavrix
