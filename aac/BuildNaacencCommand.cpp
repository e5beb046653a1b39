#include <string>

#include "aac/AacEncoderCommands.h"
#include "engine/OutputFormat.h"
#include "platform/CommandLine.h"

namespace tavrix {

std::string BuildNaacencCommand(const ToolRow& row, const JobRecord& job, const std::string& target,
                                const ToolSettings&) {
  std::string rate;
  if (job.bitrateMode != kModeVbr) {
    rate = "-cbr" + std::to_string(job.aacBitrate);
  } else {
    const bool known =
        job.aacPresetIndex >= 0 && job.aacPresetIndex < static_cast<int>(NaacencPresetNames.size());
    rate = std::string("-") + (known ? NaacencPresetNames[job.aacPresetIndex] : "");
  }
  return FillTemplate(row.commandTemplate, {rate, job.aacSpeedIndex != 0 ? "f" : "h",
                                            job.channelMode == kChannelsMono ? " -mono" : "",
                                            job.formatId == kFormatAac ? " -exportiso" : "",
                                            job.optionChecked != 0 ? " -pns" : "", job.sourcePath, target});
}

}  // namespace tavrix
