#include <string>

#include "aac/AacEncoderCommands.h"
#include "engine/OutputFormat.h"
#include "platform/CommandLine.h"

namespace tavrix {

namespace {

// Object type by encoder number, starting at 6.
constexpr const char* kFaacObjectTypes[] = {"LC", "Main", "LTP"};

}  // namespace

void BuildFaacCommand(JobRecord& job, std::string& program, std::string& arguments,
                      const ToolSettings& settings) {
  program = "faac.exe ";
  // The cut-off belongs to the program part, so it stands before the rate option.
  if (job.secondaryNumber != 0) program += "-c " + std::to_string(job.secondaryNumber) + " ";

  if (job.bitrateMode != kModeVbr) {
    arguments = "-b " + std::to_string(job.aacBitrate) + " -q " + std::to_string(settings.qFAAC());
  } else {
    arguments = "-q " + std::to_string(job.valueNumber);
  }
  if (job.formatId != kFormatAac) arguments += " -w";
  const int typeIndex = job.aacEncoderId - 6;
  if (typeIndex >= 0 && typeIndex < static_cast<int>(std::size(kFaacObjectTypes))) {
    arguments += std::string(" --obj-type ") + kFaacObjectTypes[typeIndex];
  }
  if (job.optionChecked != 0) arguments += " --tns";

  job.outputPath += job.formatId == kFormatAac ? std::string(".aac") : settings.mp4Extension();
  arguments += " " + Quoted(job.sourcePath) + " -o " + Quoted(job.outputPath);
}

}  // namespace tavrix
