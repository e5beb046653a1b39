#include "adapters/replaygain/WavegainArguments.h"

#include <cmath>

#include "adapters/support/ArgumentNumbers.h"

namespace tavrix::adapters {

namespace {

ParsedWavegain Error(std::string message) {
  return {std::nullopt, std::move(message)};
}

}  // namespace

ParsedWavegain ParseWavegainArguments(const std::vector<std::string>& args) {
  WavegainRequest request;
  bool haveWav = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-t") {
      request.limiter = true;
    } else if (a == "-r") {
    } else if (a == "-y") {
      request.apply = true;
    } else if (a == "-g" || a == "-d") {
      if (i + 1 >= args.size()) return Error(a + " needs a value");
      const std::optional<double> value = FiniteNumber(args[++i]);
      if (a == "-g") {
        if (!value || std::fabs(*value) > kMaxExtraGainDb)
          return Error("-g takes a gain from -12 to 12 dB, not \"" + args[i] + "\"");
        request.extraGainDb = *value;
      } else {
        if (!value || *value != std::floor(*value) || *value < 0 || *value > 4)
          return Error("-d takes a dither from 0 to 4, not \"" + args[i] + "\"");
        request.dither = static_cast<Dither>(static_cast<int>(*value));
      }
    } else if (a.size() > 1 && a[0] == '-') {
      return Error("unknown option " + a);
    } else if (haveWav) {
      return Error("one WAV file only");
    } else {
      request.wav = a;
      haveWav = true;
    }
  }
  if (!haveWav) return Error("no WAV file named");
  return {request, {}};
}

}  // namespace tavrix::adapters
