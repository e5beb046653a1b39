// mpcenc and mppenc: Debian's mpcenc (SV8). A real mppenc on PATH keeps the SV7 lines. mpcenc
// refuses WAVE_FORMAT_EXTENSIBLE (what flac writes for 24 bits), so such an input is handed to
// it as a plain PCM copy; every other argument reaches it as built.
#include <optional>
#include <string>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "adapters/support/WavLayout.h"
#include "platform/Paths.h"

using namespace tavrix::adapters;

namespace {

constexpr const char* kEncoder = "mpcenc";
constexpr const char* kPackage = "musepack-tools";

}  // namespace

int main(int argc, char** argv) {
  const std::string name = AdapterName(argv[0]);
  std::vector<std::string> args(argv, argv + argc);
  if (name != kEncoder) {
    if (std::optional<int> status = HandToRealTool(name, args)) return *status;
  }
  const std::optional<std::string> encoder = FindRealTool(kEncoder);
  if (!encoder) return MissingTool(name, kEncoder, kPackage);

  // The lines end in the source and the target.
  std::optional<ScratchFile> plain;
  if (args.size() >= 3) {
    std::string& source = args[args.size() - 2];
    const std::optional<WavLayout> layout = ReadWavLayout(source);
    if (layout && layout->Extensible()) {
      plain.emplace(tavrix::FolderPart(args.back()), "wav");
      if (plain->Path().empty() || !WritePlainPcm(source, *layout, plain->Path()))
        return Fail(name, "cannot write a plain PCM copy of " + source);
      source = plain->Path();
    }
  }
  return PassThrough(*encoder, args);
}
