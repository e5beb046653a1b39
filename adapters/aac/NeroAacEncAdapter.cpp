// neroAacEnc served by ffmpeg's AAC encoder. The command lines give
//   neroAacEnc (-br BPS | -cbr BPS | -q 0.NNN) [-lc | -he | -hev2] [-2pass] -if SOURCE -of TARGET
// No profile option (Nero's own choice) is served as LC, the only one of Nero's that ffmpeg has.
#include <optional>
#include <string>
#include <vector>

#include "adapters/aac/AacAdapters.h"
#include "adapters/support/ArgumentNumbers.h"

namespace tavrix::adapters {

namespace {

constexpr ProfileOption kProfileOptions[] = {
    {"-lc", AacProfile::kLow}, {"-he", AacProfile::kHe}, {"-hev2", AacProfile::kHeV2}};

// Nero's quality runs from 0 to 1 with 0.5 as a usual choice; ffmpeg's usual choice is 1.
constexpr double kFfmpegUnitsPerNeroQuality = 2.0;

std::optional<AacRequest> ParseNeroArguments(const std::vector<std::string>& args, std::string& error) {
  AacRequest request;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "-br" || arg == "-cbr" || arg == "-q" || arg == "-if" || arg == "-of";
    if (takesValue && i + 1 >= args.size()) {
      error = "option " + arg + " needs a value";
      return std::nullopt;
    }
    const std::string value = takesValue ? args[++i] : std::string();
    bool isProfile = false;
    for (const ProfileOption& row : kProfileOptions) {
      if (arg == row.option) {
        request.profile = row.profile;
        isProfile = true;
      }
    }
    if (isProfile || arg == "-2pass") continue;  // one pass reaches the same average
    if (arg == "-br" || arg == "-cbr") {
      const std::optional<int> bitRate = WholeNumber(value);
      if (!bitRate || *bitRate <= 0) {
        error = "option " + arg + " needs a bit rate in bit/s";
        return std::nullopt;
      }
      request.bitRate = *bitRate;
    } else if (arg == "-q") {
      const std::optional<double> quality = DecimalNumber(value);
      if (!quality || *quality < 0 || *quality > 1) {
        error = "option -q needs a quality from 0 to 1, not '" + value + "'";
        return std::nullopt;
      }
      request.quality = *quality * kFfmpegUnitsPerNeroQuality;
    } else if (arg == "-if") {
      request.source = value;
    } else if (arg == "-of") {
      request.output = value;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  if (request.source.empty() || request.output.empty()) {
    error = "usage: neroAacEnc [options] -if SOURCE -of TARGET";
    return std::nullopt;
  }
  return request;
}

}  // namespace

int ServeNeroAacEnc(const std::vector<std::string>& args, std::string_view adapter) {
  return ServeAac(args, adapter, ParseNeroArguments);
}

}  // namespace tavrix::adapters
