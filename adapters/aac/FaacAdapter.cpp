// faac served by ffmpeg's AAC encoder. The command lines give
//   faac [-c HZ] (-b KBPS -q Q | -q Q) [-w] --obj-type LC|Main|LTP [--tns] SOURCE -o TARGET
// -w (MP4) follows the target's extension, which the command lines always match to it.
#include <optional>
#include <string>
#include <vector>

#include "adapters/aac/AacAdapters.h"
#include "adapters/support/ArgumentNumbers.h"
#include "platform/Paths.h"

namespace tavrix::adapters {

namespace {

struct ObjectTypeRow {
  const char* name;
  AacProfile profile;
};

constexpr ObjectTypeRow kObjectTypes[] = {
    {"LC", AacProfile::kLow}, {"Main", AacProfile::kMain}, {"LTP", AacProfile::kLtp}};

// faac's quality 100 is its default, as 1 is ffmpeg's.
constexpr double kFaacQualityPerFfmpegUnit = 100.0;

std::optional<AacRequest> ParseFaacArguments(const std::vector<std::string>& args, std::string& error) {
  AacRequest request;
  request.tns = false;  // faac shapes noise only when asked
  std::optional<int> quality;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "-c" || arg == "-b" || arg == "-q" || arg == "-o" || arg == "--obj-type";
    if (takesValue && i + 1 >= args.size()) {
      error = "option " + arg + " needs a value";
      return std::nullopt;
    }
    const std::string value = takesValue ? args[++i] : std::string();
    if (arg == "-c" || arg == "-b" || arg == "-q") {
      const std::optional<int> number = WholeNumber(value);
      if (!number || *number <= 0) {
        error = "option " + arg + " needs a positive number";
        return std::nullopt;
      }
      if (arg == "-c") request.cutoff = *number;
      if (arg == "-b") request.bitRate = *number * 1000;
      if (arg == "-q") quality = *number;
    } else if (arg == "-o") {
      request.output = value;
    } else if (arg == "--obj-type") {
      bool known = false;
      for (const ObjectTypeRow& row : kObjectTypes) {
        if (EqualsNoCase(value, row.name)) {
          request.profile = row.profile;
          known = true;
        }
      }
      if (!known) {
        error = "unknown object type '" + value + "'";
        return std::nullopt;
      }
    } else if (arg == "--tns") {
      request.tns = true;
    } else if (arg == "-w") {
      // MP4 by the target's extension
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return std::nullopt;
    } else if (request.source.empty()) {
      request.source = arg;
    } else {
      error = "more than one input file";
      return std::nullopt;
    }
  }
  // With a bit rate the quality only tunes faac's own search; ffmpeg follows the bit rate.
  if (!request.bitRate && quality) request.quality = *quality / kFaacQualityPerFfmpegUnit;
  if (request.source.empty() || request.output.empty()) {
    error = "usage: faac [options] SOURCE -o TARGET";
    return std::nullopt;
  }
  return request;
}

}  // namespace

int ServeFaac(const std::vector<std::string>& args, std::string_view adapter) {
  return ServeAac(args, adapter, ParseFaacArguments);
}

}  // namespace tavrix::adapters
