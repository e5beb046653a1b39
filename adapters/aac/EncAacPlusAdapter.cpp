// enc_aacplus served by ffmpeg's AAC encoder. The command lines give
//   enc_aacplus SOURCE TARGET --cbr BPS [--mp4box] [--lc | --high] [--mpeg2aac] [--pns] [--speech]
// Without --lc the encoder makes HE-AAC (--high too, --ps HE-AACv2), which has no free encoder.
// --mp4box (MP4) follows the target's extension; --speech has no counterpart and is left out.
#include <optional>
#include <string>
#include <vector>

#include "adapters/aac/AacAdapters.h"
#include "adapters/support/ArgumentNumbers.h"

namespace tavrix::adapters {

namespace {

constexpr ProfileOption kProfileOptions[] = {{"--lc", AacProfile::kLow},
                                             {"--he", AacProfile::kHe},
                                             {"--high", AacProfile::kHe},
                                             {"--ps", AacProfile::kHeV2}};

constexpr const char* kIgnoredOptions[] = {"--mp4box", "--speech"};

std::optional<AacRequest> ParseAacPlusArguments(const std::vector<std::string>& args, std::string& error) {
  AacRequest request;
  request.profile = AacProfile::kHe;
  request.pns = false;  // only when asked
  bool mpeg2 = false;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool known = false;
    for (const ProfileOption& row : kProfileOptions) {
      if (arg == row.option) {
        // --ps adds parametric stereo to HE; --lc leaves it out.
        if (row.profile != AacProfile::kHeV2 || request.profile != AacProfile::kLow)
          request.profile = row.profile;
        known = true;
      }
    }
    for (const char* ignored : kIgnoredOptions) known = known || arg == ignored;
    if (known) continue;
    if (arg == "--cbr") {
      const std::optional<int> bitRate = i + 1 < args.size() ? WholeNumber(args[i + 1]) : std::nullopt;
      if (!bitRate || *bitRate <= 0) {
        error = "option --cbr needs a bit rate in bit/s";
        return std::nullopt;
      }
      request.bitRate = *bitRate;
      ++i;
    } else if (arg == "--mpeg2aac") {
      mpeg2 = true;
    } else if (arg == "--pns") {
      request.pns = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      files.push_back(arg);
    }
  }
  if (!TakeSourceAndTarget(files, "usage: enc_aacplus SOURCE TARGET [options]", request, error))
    return std::nullopt;
  if (mpeg2 && request.profile == AacProfile::kLow) request.profile = AacProfile::kMpeg2Low;
  return request;
}

}  // namespace

int ServeEncAacPlus(const std::vector<std::string>& args, std::string_view adapter) {
  return ServeAac(args, adapter, ParseAacPlusArguments);
}

}  // namespace tavrix::adapters
