#include <string>

#include "aac/AacEncoderCommands.h"
#include "engine/OutputFormat.h"
#include "platform/CommandLine.h"

namespace tavrix {

namespace {

// Object type by the encoder's place in the faac row.
constexpr std::array<const char*, 3> kFaacObjectTypes{"LC", "Main", "LTP"};

}  // namespace

std::string BuildFaacCommand(const ToolRow& row, const JobRecord& job, const std::string& target,
                             const ToolSettings& settings) {
  // The cut-off stands before the rate option.
  const std::string cutOff =
      job.secondaryNumber != 0 ? "-c " + std::to_string(job.secondaryNumber) + " " : "";
  const std::string rate = job.bitrateMode != kModeVbr ? "-b " + std::to_string(job.aacBitrate) + " -q " +
                                                             std::to_string(settings.qFAAC())
                                                       : "-q " + std::to_string(job.valueNumber);
  const std::size_t type = static_cast<std::size_t>(job.aacEncoderId - row.firstAacEncoder);
  return FillTemplate(row.commandTemplate, {cutOff, rate, job.formatId != kFormatAac ? " -w" : "",
                                            type < kFaacObjectTypes.size() ? kFaacObjectTypes[type] : "",
                                            job.optionChecked != 0 ? " --tns" : "", job.sourcePath, target});
}

}  // namespace tavrix
