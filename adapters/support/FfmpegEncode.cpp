#include "adapters/support/FfmpegEncode.h"

#include <optional>

#include "adapters/support/AdapterSupport.h"

namespace tavrix::adapters {

int EncodeWithFfmpeg(std::string_view adapter, const FfmpegEncode& job) {
  if (job.source.empty() || job.output.empty())
    return Fail(adapter, "no input or output file", kEncodeFailedStatus);
  StagedOutput staged(job.output);
  std::vector<std::string> args = {
      "ffmpeg", "-nostdin",           "-hide_banner", "-loglevel", "error",         "-y",
      "-i",     "file:" + job.source, "-map",         "0:a:0",     "-map_metadata", "-1"};
  args.insert(args.end(), job.codecArgs.begin(), job.codecArgs.end());
  args.insert(args.end(), {"-f", job.muxer, "file:" + staged.TempPath()});

  const std::optional<int> status = RunTool(args);
  if (!status) return MissingTool(adapter, "ffmpeg", "ffmpeg");
  if (*status != 0) return Fail(adapter, "ffmpeg could not encode " + job.source, kEncodeFailedStatus);
  if (!staged.Commit()) return Fail(adapter, "no complete result for " + job.output, kEncodeFailedStatus);
  return 0;
}

}  // namespace tavrix::adapters
