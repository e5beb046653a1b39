#include <string>

#include "aac/AacEncoderCommands.h"
#include "engine/OutputFormat.h"
#include "platform/CommandLine.h"

namespace tavrix {

namespace {

// Profile option by the encoder's place in the enc_aacplus row (HE is the encoder's default).
constexpr std::array<const char*, 3> kAacPlusProfiles{" --lc", "", " --high"};

// Option list position bits.
constexpr int kPnsBit = 1;
constexpr int kSpeechBit = 2;
constexpr int kStreamMpeg2 = 0;

}  // namespace

std::string BuildAacPlusCommand(const ToolRow& row, const JobRecord& job, const std::string& target,
                                const ToolSettings&) {
  const std::size_t profile = static_cast<std::size_t>(job.aacEncoderId - row.firstAacEncoder);
  const bool aac = job.formatId == kFormatAac;
  return FillTemplate(row.commandTemplate,
                      {job.sourcePath, target, std::to_string(job.valueNumber * 1000), aac ? "" : " --mp4box",
                       profile < kAacPlusProfiles.size() ? kAacPlusProfiles[profile] : "",
                       job.ofrSeekIndex == kStreamMpeg2 && aac ? " --mpeg2aac" : "",
                       (job.extraIndex & kPnsBit) != 0 ? " --pns" : "",
                       (job.extraIndex & kSpeechBit) != 0 ? " --speech" : ""});
}

}  // namespace tavrix
