#include <charconv>
#include <string>

#include "aac/AacEncoderCommands.h"
#include "aac/Mp4OutputPath.h"
#include "engine/OutputFormat.h"
#include "platform/CommandLine.h"

namespace tavrix {

namespace {

// Profile option by encoder number, starting at 10 (Auto lets the encoder decide).
constexpr const char* kNeroProfiles[] = {"", "-lc ", "-he ", "-hev2 "};

std::string NeroRateOption(const JobRecord& job) {
  switch (job.bitrateMode) {
    case kModeAbr:
      return "-br " + std::to_string(job.neroBitrate) + " ";
    case kModeCbr:
      return "-cbr " + std::to_string(job.neroBitrate) + " ";
    default: {
      // to_chars rather than printf: the window's locale may use a decimal comma.
      char number[32];
      const auto end =
          std::to_chars(number, number + sizeof number, job.neroQuality * 0.001, std::chars_format::fixed, 3)
              .ptr;
      return "-q " + std::string(number, end) + " ";
    }
  }
}

}  // namespace

void BuildNeroAacCommand(JobRecord& job, std::string& program, std::string& arguments,
                         const ToolSettings& settings) {
  program = "neroAacEnc.exe ";
  arguments = NeroRateOption(job);
  const int profileIndex = job.aacEncoderId - 10;
  if (profileIndex >= 0 && profileIndex < static_cast<int>(std::size(kNeroProfiles))) {
    arguments += kNeroProfiles[profileIndex];
  }
  if (job.bitrateMode == kModeAbr && job.neroTwoPass != 0) arguments += "-2pass ";

  // Nero always writes MP4; for the AAC format that is an intermediate file the ADTS stream is
  // taken from afterwards.
  job.outputPath = Mp4OutputPath(job.outputPath, job.formatId, settings.mp4Extension());
  arguments += "-if " + Quoted(job.sourcePath) + " -of " + Quoted(job.outputPath);
}

}  // namespace tavrix
