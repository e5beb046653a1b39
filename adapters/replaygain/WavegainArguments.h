#pragma once
// The argument list wavegain is given: "-t -r -g <dB> -y -d <dither> <wav>", options in any order.
#include <optional>
#include <string>
#include <vector>

namespace tavrix::adapters {

// The dither choices after "-d": none, plain, then light, medium and heavy noise shaping.
enum class Dither { Off = 0, Plain = 1, LightShaping = 2, MediumShaping = 3, HeavyShaping = 4 };

struct WavegainRequest {
  bool apply = false;      // -y: write the levelled WAV; without it only the gain is printed
  bool limiter = false;    // -t: bend peaks under full scale instead of clipping them
  double extraGainDb = 0;  // -g: added to the track gain
  Dither dither = Dither::Off;
  std::string wav;
};

inline constexpr double kMaxExtraGainDb = 12.0;

struct ParsedWavegain {
  std::optional<WavegainRequest> request;
  std::string error;  // why there is no request
};

// args[0] is the program name. -r (track gain) is the only mode and may be left out.
ParsedWavegain ParseWavegainArguments(const std::vector<std::string>& args);

}  // namespace tavrix::adapters
