// mac: a real mac on PATH, otherwise jmac (Monkey's Audio in Java) to encode and ffmpeg to decode.
// jmac exits 0 whatever happens, so its result counts only when the file says it holds every
// sample frame of the source; and it refuses extensible WAV, so it gets a plain PCM copy.
#include <optional>
#include <string>
#include <vector>

#include "adapters/mac/ApeHeader.h"
#include "adapters/mac/MacArguments.h"
#include "adapters/support/AdapterSupport.h"
#include "adapters/support/Ffmpeg.h"
#include "adapters/support/WavLayout.h"
#include "platform/Paths.h"

using namespace tavrix::adapters;

namespace {

int Encode(const std::string& name, const MacJob& job) {
  if (!FindRealTool("java")) return MissingTool(name, "java", "default-jre-headless");
  if (!FindRealTool("jmac")) return MissingTool(name, "jmac", "libjmac-java");

  const std::optional<WavLayout> layout = ReadWavLayout(job.source);
  if (!layout || (layout->bitsPerSample != 16 && layout->bitsPerSample != 24))
    return Fail(name, job.source + " is no 16- or 24-bit PCM WAV");
  std::string input = job.source;
  std::optional<ScratchFile> plain;
  if (layout->Extensible()) {
    plain.emplace(tavrix::FolderPart(job.target), "wav");
    if (plain->Path().empty() || !WritePlainPcm(job.source, *layout, plain->Path()))
      return Fail(name, "cannot write a plain PCM copy of " + job.source);
    input = plain->Path();
  }

  StagedOutput out(job.target);
  const std::optional<int> status =
      RunTool({"jmac", "c" + std::to_string(job.level), input, out.TempPath()}, RunOptions{.quiet = true});
  if (!status) return MissingTool(name, "jmac", "libjmac-java");
  if (*status != 0) return *status;
  if (ApeTotalFrames(out.TempPath()) != layout->Frames())
    return Fail(name, "jmac wrote no complete APE file for " + job.source);
  if (!out.Commit()) return Fail(name, "cannot write " + job.target);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = AdapterName(argv[0]);
  const std::vector<std::string> args(argv, argv + argc);
  if (std::optional<int> status = HandToRealTool(name, args)) return *status;

  const std::optional<MacJob> job = ParseMacArguments(args);
  if (!job) return Fail(name, "expected: SOURCE TARGET -c1000…-c5000 | -d", 2);
  if (job->decode) return FfmpegDecodeToWav(name, job->source, job->target);
  return Encode(name, *job);
}
