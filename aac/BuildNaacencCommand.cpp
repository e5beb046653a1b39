#include <string>

#include "aac/AacEncoderCommands.h"
#include "engine/OutputFormat.h"
#include "platform/CommandLine.h"

namespace tavrix {

void BuildNaacencCommand(JobRecord& job, std::string& program, std::string& arguments,
                         const ToolSettings& settings) {
  program = "naacenc.exe ";
  if (job.bitrateMode != kModeVbr) {
    arguments = "-cbr" + std::to_string(job.aacBitrate);
  } else {
    const bool known =
        job.aacPresetIndex >= 0 && job.aacPresetIndex < static_cast<int>(NaacencPresetNames.size());
    arguments = std::string("-") + (known ? NaacencPresetNames[job.aacPresetIndex] : "");
  }
  arguments += job.aacSpeedIndex != 0 ? " -qf " : " -qh ";
  arguments += "-he";
  if (job.channelMode == kChannelsMono) arguments += " -mono";
  if (job.formatId == kFormatAac) arguments += " -exportiso";
  if (job.optionChecked != 0) arguments += " -pns";

  // naacenc writes MP4 for both output formats.
  job.outputPath += settings.mp4Extension();
  arguments += " " + Quoted(job.sourcePath) + " " + Quoted(job.outputPath);
}

}  // namespace tavrix
