// mac: jmac (Monkey's Audio in Java) to encode and ffmpeg to decode. jmac exits 0 whatever
// happens, so its result counts only when the file says it holds every sample frame of the
// source. It takes only plain 8-, 16- or 24-bit PCM and, running in Java, only names it can spell in
// its locale: it always gets a plain PCM copy of the source and writes a staged file, both under
// private names in the target's folder, which is its working folder.
#include <optional>
#include <string>
#include <vector>

#include "adapters/mac/ApeHeader.h"
#include "adapters/mac/Mac.h"
#include "adapters/mac/MacArguments.h"
#include "adapters/support/AdapterSupport.h"
#include "adapters/support/Ffmpeg.h"
#include "adapters/support/FfmpegEncode.h"
#include "adapters/support/WavLayout.h"
#include "platform/Paths.h"

namespace tavrix::adapters {

namespace {

constexpr int kMostChannels = 2;

int Encode(std::string_view name, const MacJob& job) {
  if (auto refused = RefuseSameFile(name, job.source, job.target, kEncodeFailedStatus)) return *refused;
  for (const char* tool : {"java", "jmac"}) {
    if (const ToolLookup found = LookUpTool(tool); !found.path) return NotStarted(name, tool, found.failure);
  }

  const std::optional<WavLayout> layout = ReadWavLayout(job.source);
  if (!layout || (layout->PlainBits() != 8 && layout->PlainBits() != 16 && layout->PlainBits() != 24))
    return Fail(name, job.source + " is no 8-, 16- or 24-bit PCM WAV", kEncodeFailedStatus);
  if (layout->channels > kMostChannels)
    return Fail(name,
                "Monkey's Audio (jmac) holds one or two channels; " + job.source + " has " +
                    std::to_string(layout->channels) + ", nothing was written",
                kEncodeFailedStatus);
  const std::string folder = FolderPart(MakeAbsolute(job.target));
  ScratchFile plain(folder, "wav");
  if (plain.Path().empty() || !WritePlainPcm(job.source, *layout, plain.Path()))
    return Fail(name, "cannot write a plain PCM copy of " + job.source, kEncodeFailedStatus);

  StagedOutput out(job.target);
  if (out.TempPath().empty())
    return Fail(name, "cannot create a file beside " + job.target, kEncodeFailedStatus);
  RunOptions options;
  options.quiet = true;
  options.workingFolder = folder;
  const ToolExit status = RunTool(
      {"jmac", "c" + std::to_string(job.level), FileNamePart(plain.Path()), FileNamePart(out.TempPath())},
      options);
  if (!status) return NotStarted(name, "jmac", status.failure);
  if (*status != 0) return ToolFailed(*status);
  if (ApeTotalFrames(out.TempPath()) != layout->Frames())
    return Fail(name, "jmac wrote no complete APE file for " + job.source, kEncodeFailedStatus);
  if (!out.Commit()) return Fail(name, "cannot write " + job.target, kEncodeFailedStatus);
  return 0;
}

}  // namespace

int ServeMac(const std::vector<std::string>& args, std::string_view name) {
  const std::optional<MacJob> job = ParseMacArguments(args);
  if (!job) return Usage(name, "expected: SOURCE TARGET -c1000…-c5000 | -d");
  if (job->decode)
    return FfmpegDecodeToWav(std::string(name), job->source, job->target, ApeBitsPerSample(job->source));
  return Encode(name, *job);
}

}  // namespace tavrix::adapters
