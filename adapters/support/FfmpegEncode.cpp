#include "adapters/support/FfmpegEncode.h"

#include <optional>

#include "adapters/support/AdapterSupport.h"
#include "adapters/support/FfmpegRun.h"

namespace tavrix::adapters {

int EncodeWithFfmpeg(std::string_view adapter, const FfmpegEncode& job) {
  if (job.source.empty() || job.output.empty())
    return Fail(adapter, "no input or output file", kEncodeFailedStatus);
  if (auto refused = RefuseSameFile(adapter, job.source, job.output, kEncodeFailedStatus)) return *refused;
  StagedOutput staged(job.output);
  if (staged.TempPath().empty())
    return Fail(adapter, "cannot create a file beside " + job.output, kEncodeFailedStatus);
  std::vector<std::string> args = {
      "ffmpeg", "-nostdin",           "-hide_banner", "-loglevel", "error",         "-y",
      "-i",     "file:" + job.source, "-map",         "0:a:0",     "-map_metadata", "-1"};
  args.insert(args.end(), job.codecArgs.begin(), job.codecArgs.end());
  args.insert(args.end(), {"-f", job.muxer, "file:" + staged.TempPath()});

  std::optional<double> muxed;
  const ToolExit status = RunFfmpeg(args, {}, &muxed);
  if (!status) return NotStarted(adapter, "ffmpeg", status.failure);
  if (*status != 0) return Fail(adapter, "ffmpeg could not encode " + job.source, kEncodeFailedStatus);
  // What ffmpeg reports writing, with its write errors already failures, is the output's length;
  // only when it gives no report is the output decoded to measure it.
  if (!(muxed ? MuxedHoldsSource(adapter, *muxed, job.source)
              : OutputHoldsSource(adapter, staged.TempPath(), job.source)))
    return kEncodeFailedStatus;
  if (!staged.Commit()) return Fail(adapter, "no complete result for " + job.output, kEncodeFailedStatus);
  return 0;
}

}  // namespace tavrix::adapters
