#include "tools/BuildWmaCommand.h"

#include <cstdlib>
#include <string>

#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "platform/CommandLine.h"
#include "tags/ReadSourceTags.h"
#include "tags/ReadTagText.h"
#include "tools/WmaScriptHasAlbum.h"
#include "tools/WmaTagArguments.h"

namespace tavrix {

namespace {

constexpr int kRateModeFromJob = -1;

struct WmaProfile {
  bool script;  // false: wm8eutil, true: the Windows Media Encoder script
  int notStartedCode;
  const char* codec;       // -a_codec; nullptr: wm8eutil takes none, nor -a_mode
  int rateMode;            // -a_mode: kRateModeFromJob or a fixed number
  bool content;            // -a_content with the speech option
  bool rateTextIsSetting;  // the rate text is the whole setting name
  const char* settingSuffix;
};

// Indexed by job.wmaCodec.
constexpr WmaProfile kWmaProfiles[] = {
    {false, kWm8eutilNotStarted, nullptr, kRateModeFromJob, false, false, ""},  // WMA8
    {true, kWmcmdNotStarted, "WMA9STD", kRateModeFromJob, false, false, ""},
    {true, kWmcmdNotStarted, "WMA9PRO", kRateModeFromJob, false, false, "_24"},
    {true, kWmcmdNotStarted, "WMSP9", kRateModeFromJob, true, false, ""},
    {true, kWmcmdNotStarted, "WMA9LSL", 2, false, true, ""},
};

struct WmaRateModeNumber {
  int bitrateMode;
  int number;  // kRateModeFromJob: the pass index
};

constexpr WmaRateModeNumber kWmaRateModes[] = {
    {kModeVbr, 2},
    {kModeCbr, kRateModeFromJob},
    {kModeAbr, 3},
};

int RateModeNumber(const JobRecord& job) {
  for (const WmaRateModeNumber& mode : kWmaRateModes) {
    if (mode.bitrateMode == job.bitrateMode)
      return mode.number == kRateModeFromJob ? job.passIndex : mode.number;
  }
  return 0;
}

// "<rate>_<kHz>_<channels>", e.g. "128_44_2" for "128", "44100" and stereo.
std::string SettingName(const JobRecord& job) {
  const long hertz = std::strtol(job.wmaSampleRateText.c_str(), nullptr, 10);
  return job.wmaRateText + "_" + std::to_string(hertz / 1000) + "_" + std::to_string(job.channelMode);
}

}  // namespace

int BuildWmaCommand(JobRecord& job, std::string& program, std::string& arguments,
                    const ToolSettings& settings) {
  const bool scriptHasAlbum = WmaScriptHasAlbum(settings) == 1;
  if (job.wmaCodec < 0 || job.wmaCodec >= static_cast<int>(std::size(kWmaProfiles))) return kGeneralError;
  const WmaProfile& profile = kWmaProfiles[job.wmaCodec];

  TagSet tags;
  ReadTagText(kTagBufferText, tags, true);
  const std::string tagText = WmaTagArguments(tags, profile.script && scriptHasAlbum);

  job.outputPath += ".wma";
  program = profile.script ? settings.wmaScriptCommand() : Quoted(settings.wm8eutilPath());
  arguments = " " + tagText + "-input " + Quoted(job.sourcePath) + " -output " + Quoted(job.outputPath);
  if (profile.codec != nullptr) {
    const int rateMode = profile.rateMode == kRateModeFromJob ? RateModeNumber(job) : profile.rateMode;
    arguments += " -a_mode " + std::to_string(rateMode) + " -a_codec " + profile.codec;
  }
  if (profile.content) arguments += " -a_content " + std::to_string(job.optionChecked);
  arguments += " -a_setting ";
  arguments += profile.rateTextIsSetting ? job.wmaRateText : SettingName(job) + profile.settingSuffix;
  return profile.notStartedCode;
}

}  // namespace tavrix
