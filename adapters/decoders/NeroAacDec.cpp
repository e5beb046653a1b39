#include <cctype>
#include <optional>
#include <string_view>

#include "adapters/decoders/DecoderAdapters.h"
#include "adapters/support/AdapterSupport.h"
#include "adapters/support/ArgumentNumbers.h"
#include "adapters/support/Ffmpeg.h"
#include "adapters/support/WavLayout.h"

namespace tavrix::adapters {

namespace {

// The program reads neroaacdec's -1 as a decoding error.
constexpr int kDecodeFailed = 255;

// The length faad gives for the source ("LC AAC\t10.023 secs, 2 ch, 44100 Hz"), which it reads
// from the file's header without decoding it.
std::optional<double> FaadSeconds(const std::string& source) {
  const CapturedRun info = CaptureToolErrors({"faad", "-i", source});
  if (!info || *info != 0) return std::nullopt;
  const std::size_t secs = info.output.rfind(" secs");
  if (secs == std::string::npos) return std::nullopt;
  std::size_t start = secs;
  while (start > 0 &&
         (std::isdigit(static_cast<unsigned char>(info.output[start - 1])) || info.output[start - 1] == '.'))
    --start;
  return DecimalNumber(std::string_view(info.output).substr(start, secs - start));
}

}  // namespace

// "-if <src> -of <wav>": faad writes the 16-bit WAV.
int ServeNeroAacDec(const std::vector<std::string>& args, std::string_view adapter) {
  if (args.size() != 5 || args[1] != "-if" || args[3] != "-of")
    return Usage(adapter, "expected -if SOURCE -of WAV");
  const std::string& source = args[2];
  if (auto refused = RefuseSameFile(adapter, source, args[4], kDecodeFailed)) return *refused;
  StagedOutput output(args[4]);
  if (output.TempPath().empty())
    return Fail(adapter, "cannot create a file beside " + args[4], kDecodeFailed);
  const ToolExit status = RunTool({"faad", "-q", "-b", "1", "-f", "1", "-o", output.TempPath(), source});
  if (!status) return NotStarted(adapter, "faad", status.failure);
  const std::optional<WavLayout> layout = ReadWavLayout(output.TempPath());
  if (*status != 0 || !layout || layout->Frames() == 0)
    return Fail(adapter, "faad could not decode " + source, kDecodeFailed);
  if (!WavHoldsSource(adapter, *layout, source, FaadSeconds(source))) return kDecodeFailed;
  if (!output.Commit()) return Fail(adapter, "cannot write " + output.FinalPath(), kDecodeFailed);
  return 0;
}

}  // namespace tavrix::adapters
