// mpcenc and mppenc: Debian's mpcenc (SV8); a real mppenc on PATH keeps the SV7 lines (the
// program hands it over first). mpcenc takes only a plain PCM WAV whose `fmt ` comes first, so
// any other WAV (extensible, float, a chunk before `fmt `, as wvunpack writes) is handed to it as
// a plain PCM copy; every other argument reaches it as built.
#include <optional>
#include <string>
#include <vector>

#include "adapters/mpcenc/Mpcenc.h"
#include "adapters/support/AdapterSupport.h"
#include "adapters/support/FfmpegEncode.h"
#include "adapters/support/WavLayout.h"
#include "platform/Paths.h"

namespace tavrix::adapters {

namespace {

constexpr const char* kEncoder = "mpcenc";
constexpr int kMostChannels = 2;

}  // namespace

int ServeMpcenc(const std::vector<std::string>& built, std::string_view name) {
  std::vector<std::string> args = built;
  // The lines end in the source and the target.
  if (args.size() >= 3) {
    if (auto refused = RefuseSameFile(name, args[args.size() - 2], args.back(), kEncodeFailedStatus))
      return *refused;
  }
  const ToolLookup encoder = LookUpTool(kEncoder);
  if (!encoder.path) return NotStarted(name, kEncoder, encoder.failure);

  std::optional<ScratchFile> plain;
  if (args.size() >= 3) {
    std::string& source = args[args.size() - 2];
    const std::optional<WavLayout> layout = ReadWavLayout(source);
    // mpcenc takes more without a word and writes two channels of silence.
    if (layout && layout->channels > kMostChannels)
      return Fail(name,
                  "Musepack holds one or two channels; " + source + " has " +
                      std::to_string(layout->channels) + ", nothing was written",
                  kEncodeFailedStatus);
    if (layout && !layout->Plain()) {
      plain.emplace(FolderPart(args.back()), "wav");
      if (plain->Path().empty() || !WritePlainPcm(source, *layout, plain->Path()))
        return Fail(name, "cannot write a plain PCM copy of " + source, kEncodeFailedStatus);
      source = plain->Path();
    }
  }
  return PassThrough(name, *encoder.path, args);
}

}  // namespace tavrix::adapters
