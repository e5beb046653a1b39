#include "tools/BuildWmaCommand.h"

#include <cstdlib>
#include <string>
#include <string_view>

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
  const char* tool;        // its tool row: wm8eutil or the Windows Media Encoder script
  const char* codec;       // -a_codec; nullptr: wm8eutil takes none, nor -a_mode
  int rateMode;            // -a_mode: kRateModeFromJob or a fixed number
  bool content;            // -a_content with the speech option
  bool rateTextIsSetting;  // the rate text is the whole setting name
  const char* settingSuffix;
};

constexpr const char* kWm8eutil = "WM8EUTIL";
constexpr const char* kScript = "cscript";

// Indexed by job.wmaCodec.
constexpr WmaProfile kWmaProfiles[] = {
    {kWm8eutil, nullptr, kRateModeFromJob, false, false, ""},  // WMA8
    {kScript, "WMA9STD", kRateModeFromJob, false, false, ""},
    {kScript, "WMA9PRO", kRateModeFromJob, false, false, "_24"},
    {kScript, "WMSP9", kRateModeFromJob, true, false, ""},
    {kScript, "WMA9LSL", 2, false, true, ""},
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

ToolPlan BuildWmaCommand(const JobRecord& job, const std::string& stem, const ToolSettings& settings,
                         PlanDetail detail) {
  ToolPlan plan;
  if (job.wmaCodec < 0 || job.wmaCodec >= static_cast<int>(std::size(kWmaProfiles))) return plan;
  const WmaProfile& profile = kWmaProfiles[job.wmaCodec];
  const ToolRow* row = ToolRowNamed(profile.tool);
  const bool script = row->name == std::string_view(kScript);
  plan.action = PlanAction::Launch;
  plan.tool = row;
  plan.notStartedCode = row->notStartedCode;
  plan.resultExtension = row->extension;
  plan.resultPath = plan.writePath = stem + plan.resultExtension;
  if (detail == PlanDetail::PathsOnly) return plan;

  const bool scriptHasAlbum = WmaScriptHasAlbum(settings) == 1;
  TagSet tags;
  ReadTagText(kTagBufferText, tags, true);
  const std::string tagText = WmaTagArguments(tags, script && scriptHasAlbum);
  const std::string setting =
      profile.rateTextIsSetting ? job.wmaRateText : SettingName(job) + profile.settingSuffix;

  if (!script) {
    plan.commandLine = FillTemplate(
        row->commandTemplate, {settings.wm8eutilPath(), tagText, job.sourcePath, plan.writePath, setting});
    return plan;
  }
  const int rateMode = profile.rateMode == kRateModeFromJob ? RateModeNumber(job) : profile.rateMode;
  const std::string content = profile.content ? " -a_content " + std::to_string(job.optionChecked) : "";
  plan.commandLine = FillTemplate(row->commandTemplate,
                                  {settings.wmaScriptCommand(), tagText, job.sourcePath, plan.writePath,
                                   std::to_string(rateMode), profile.codec, content, setting});
  return plan;
}

}  // namespace tavrix
