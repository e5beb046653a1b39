// naacenc served by ffmpeg's AAC encoder. The command lines give
//   naacenc (-cbrKBPS | -PRESET) (-qf | -qh) -he [-mono] [-exportiso] [-pns] SOURCE TARGET
// and always ask for HE-AAC, which has no free encoder: those fail. -lc (or no profile) is LC.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "adapters/aac/AacAdapters.h"
#include "adapters/support/ArgumentNumbers.h"

namespace tavrix::adapters {

namespace {

struct PresetRow {
  const char* name;
  double quality;  // on ffmpeg's VBR scale, rising with the preset
};

constexpr std::array<PresetRow, 8> kPresets = {{
    {"tape", 0.3},
    {"radio", 0.45},
    {"internet", 0.6},
    {"streaming", 0.75},
    {"normal", 1.0},
    {"extreme", 1.3},
    {"audiophile", 1.6},
    {"transcoding", 2.0},
}};

constexpr ProfileOption kProfileOptions[] = {
    {"-lc", AacProfile::kLow}, {"-he", AacProfile::kHe}, {"-hev2", AacProfile::kHeV2}};

// Speed choices and the ISO export (an ADTS copy beside the MP4) change nothing that is asked of
// the result.
constexpr const char* kIgnoredOptions[] = {"-qf", "-qh", "-exportiso"};

constexpr std::string_view kCbrPrefix = "-cbr";

std::optional<AacRequest> ParseNaacencArguments(const std::vector<std::string>& args, std::string& error) {
  AacRequest request;
  request.pns = false;  // only when asked
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    bool known = false;
    for (const ProfileOption& row : kProfileOptions) {
      if (arg == row.option) {
        request.profile = row.profile;
        known = true;
      }
    }
    for (const PresetRow& row : kPresets) {
      if (arg == std::string("-") + row.name) {
        request.quality = row.quality;
        known = true;
      }
    }
    for (const char* ignored : kIgnoredOptions) known = known || arg == ignored;
    if (known) continue;
    if (arg.starts_with(kCbrPrefix)) {
      const std::optional<int> kbps = WholeNumber(std::string_view(arg).substr(kCbrPrefix.size()));
      if (!kbps || *kbps <= 0) {
        error = "option " + arg + " needs a bit rate in kbit/s";
        return std::nullopt;
      }
      request.bitRate = *kbps * 1000;
    } else if (arg == "-mono") {
      request.mono = true;
    } else if (arg == "-pns") {
      request.pns = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      files.push_back(arg);
    }
  }
  if (!TakeSourceAndTarget(files, "usage: naacenc [options] SOURCE TARGET", request, error))
    return std::nullopt;
  return request;
}

}  // namespace

int ServeNaacenc(const std::vector<std::string>& args, std::string_view adapter) {
  return ServeAac(args, adapter, ParseNaacencArguments);
}

}  // namespace tavrix::adapters
