#include <string>

#include "aac/AacEncoderCommands.h"
#include "engine/OutputFormat.h"
#include "platform/CommandLine.h"

namespace tavrix {

namespace {

// Profile option by encoder number, starting at 14 (HE is the encoder's default).
constexpr const char* kAacPlusProfiles[] = {" --lc", "", " --high"};

// Option list position bits.
constexpr int kPnsBit = 1;
constexpr int kSpeechBit = 2;
constexpr int kStreamMpeg2 = 0;

}  // namespace

void BuildAacPlusCommand(JobRecord& job, std::string& program, std::string& arguments,
                         const ToolSettings& settings) {
  job.outputPath += job.formatId == kFormatAac ? std::string(".aac") : settings.mp4Extension();
  // This encoder takes its file names first, so they go into the program part.
  program = "enc_aacplus.exe " + Quoted(job.sourcePath) + " " + Quoted(job.outputPath);

  arguments = " --cbr " + std::to_string(job.valueNumber * 1000);
  if (job.formatId == kFormatMp4) arguments += " --mp4box";
  const int profileIndex = job.aacEncoderId - 14;
  if (profileIndex >= 0 && profileIndex < static_cast<int>(std::size(kAacPlusProfiles))) {
    arguments += kAacPlusProfiles[profileIndex];
  }
  if (job.ofrSeekIndex == kStreamMpeg2 && job.formatId == kFormatAac) arguments += " --mpeg2aac";
  if (job.extraIndex & kPnsBit) arguments += " --pns";
  if (job.extraIndex & kSpeechBit) arguments += " --speech";
}

}  // namespace tavrix
