#include <charconv>
#include <string>

#include "aac/AacEncoderCommands.h"
#include "engine/OutputFormat.h"
#include "platform/CommandLine.h"

namespace tavrix {

namespace {

// Profile option by the encoder's place in the Nero row (Auto lets the encoder decide).
constexpr std::array<const char*, 4> kNeroProfiles{"", "-lc ", "-he ", "-hev2 "};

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

// Nero always writes MP4; for the AAC format `target` is an intermediate file the ADTS stream is
// taken from afterwards.
std::string BuildNeroAacCommand(const ToolRow& row, const JobRecord& job, const std::string& target,
                                const ToolSettings&) {
  const std::size_t profile = static_cast<std::size_t>(job.aacEncoderId - row.firstAacEncoder);
  const bool twoPass = job.bitrateMode == kModeAbr && job.neroTwoPass != 0;
  return FillTemplate(row.commandTemplate,
                      {NeroRateOption(job), profile < kNeroProfiles.size() ? kNeroProfiles[profile] : "",
                       twoPass ? "-2pass " : "", job.sourcePath, target});
}

}  // namespace tavrix
