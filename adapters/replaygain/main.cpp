// wavegain: ReplayGain levelling of a WAV in place, on libebur128 and libsndfile. A real wavegain
// on PATH is run instead.
#include <string>
#include <vector>

#include "adapters/replaygain/LevelWav.h"
#include "adapters/replaygain/WavegainArguments.h"
#include "adapters/support/AdapterSupport.h"

int main(int argc, char** argv) {
  using namespace tavrix::adapters;
  const std::vector<std::string> args(argv, argv + argc);
  const std::string name = AdapterName(argc > 0 ? argv[0] : "wavegain");
  const ParsedWavegain parsed = ParseWavegainArguments(args);
  if (const std::optional<std::string> real = RealToolFor(args, "wavegain")) {
    // The WAV may be a second name of a source (we replace a WAV, never write into it); another
    // wavegain gets a file of its own.
    if (parsed.request && !UnshareWav(parsed.request->wav))
      return Fail(name, "cannot copy " + parsed.request->wav, kWavegainFailedStatus);
    return PassThrough(name, *real, args);
  }

  if (!parsed.request) return Fail(name, parsed.error, kWavegainFailedStatus);
  return LevelWav(*parsed.request, name);
}
