#include <cstdio>
#include <optional>

#include "adapters/decoders/DecoderAdapters.h"
#include "adapters/support/AdapterSupport.h"
#include "adapters/support/ArgumentNumbers.h"
#include "adapters/support/Ffmpeg.h"
#include "adapters/support/FfmpegRun.h"
#include "adapters/support/WavLayout.h"

namespace tavrix::adapters {

namespace {

// azid's gain as typed: decibels, optionally written with "dB" after the number.
std::optional<double> AzidGainDb(std::string text) {
  if (text.size() > 2 && (text.ends_with("dB") || text.ends_with("db") || text.ends_with("DB")))
    text.resize(text.size() - 2);
  return FiniteNumber(text);
}

}  // namespace

// "-core( -2ch -input <src> -output <wav> )", then optionally "-azid( -g <gain> )".
int ServeBeSweet(const std::vector<std::string>& args, std::string_view adapter) {
  const bool core = args.size() >= 8 && args[1] == "-core(" && args[2] == "-2ch" && args[3] == "-input" &&
                    args[5] == "-output" && args[7] == ")";
  const bool azid = args.size() == 12 && args[8] == "-azid(" && args[9] == "-g" && args[11] == ")";
  if (!core || (args.size() != 8 && !azid))
    return Usage(adapter, "expected -core( -2ch -input SOURCE -output WAV ) [-azid( -g GAIN )]");
  const std::string& source = args[4];
  std::optional<double> gainDb;
  if (azid) {
    gainDb = AzidGainDb(args[10]);
    if (!gainDb) return Usage(adapter, "the azid gain \"" + args[10] + "\" is no number of decibels");
  }
  if (auto refused = RefuseSameFile(adapter, source, args[6], kDecodeFailedStatus)) return *refused;

  StagedOutput output(args[6]);
  if (output.TempPath().empty())
    return Fail(adapter, "cannot create a file beside " + args[6], kDecodeFailedStatus);
  std::vector<std::string> ffmpeg = FfmpegDecodeArguments(source);
  if (gainDb) {
    char filter[64];
    std::snprintf(filter, sizeof filter, "volume=%.3fdB", *gainDb);
    ffmpeg.insert(ffmpeg.end(), {"-af", filter});
  }
  ffmpeg.insert(ffmpeg.end(),
                {"-ac", "2", "-c:a", "pcm_s16le", "-f", "wav", "-y", "file:" + output.TempPath()});
  std::optional<double> muxed;
  const ToolExit status = RunFfmpeg(ffmpeg, {}, &muxed);
  if (!status) return NotStarted(adapter, "ffmpeg", status.failure);
  if (*status != 0) return Fail(adapter, "ffmpeg could not decode " + source, ToolFailed(*status));
  const std::optional<WavLayout> layout = ReadWavLayout(output.TempPath());
  if (!layout || layout->Frames() == 0)
    return Fail(adapter, "no audio decoded from " + source, kDecodeFailedStatus);
  if (!WavHoldsSource(adapter, *layout, source, muxed)) return kDecodeFailedStatus;
  if (!output.Commit()) return Fail(adapter, "cannot write " + output.FinalPath(), kDecodeFailedStatus);
  return 0;
}

}  // namespace tavrix::adapters
