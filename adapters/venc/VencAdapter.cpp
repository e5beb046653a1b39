// venc: Debian's oggenc writing the target through a staged name.
#include <optional>
#include <string>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "adapters/support/FfmpegEncode.h"
#include "adapters/support/FfmpegRun.h"
#include "adapters/support/OggLength.h"
#include "adapters/venc/Venc.h"
#include "adapters/venc/VencArguments.h"

namespace tavrix::adapters {

int ServeVenc(const std::vector<std::string>& args, std::string_view name) {
  const std::optional<VencJob> job = ParseVencArguments(args);
  if (!job) return Usage(name, "expected: -qN SOURCE TARGET");
  if (auto refused = RefuseSameFile(name, job->source, job->target, kEncodeFailedStatus)) return *refused;
  StagedOutput out(job->target);
  if (out.TempPath().empty())
    return Fail(name, "cannot create a file beside " + job->target, kEncodeFailedStatus);
  const ToolExit status = RunTool(OggencArguments(*job, out.TempPath()));
  if (!status) return NotStarted(name, "oggenc", status.failure);
  if (*status != 0)
    return Fail(name,
                "oggenc could not encode " + job->source + " (exit status " + std::to_string(*status) + ")",
                ToolFailed(*status));
  // The Ogg file's own last page says how much it holds; a decode only when it says nothing.
  const std::optional<double> held = OggVorbisSeconds(out.TempPath());
  if (!(held ? MuxedHoldsSource(name, *held, job->source)
             : OutputHoldsSource(name, out.TempPath(), job->source)))
    return kEncodeFailedStatus;
  if (!out.Commit()) return Fail(name, "oggenc wrote no output", kEncodeFailedStatus);
  return 0;
}

}  // namespace tavrix::adapters
