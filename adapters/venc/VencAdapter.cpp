// venc: a real venc on PATH, otherwise Debian's oggenc.
#include <optional>
#include <string>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "adapters/venc/VencArguments.h"

using namespace tavrix::adapters;

int main(int argc, char** argv) {
  const std::string name = AdapterName(argv[0]);
  const std::vector<std::string> args(argv, argv + argc);
  if (std::optional<int> status = HandToRealTool(name, args)) return *status;

  const std::optional<VencJob> job = ParseVencArguments(args);
  if (!job) return Fail(name, "expected: -qN SOURCE TARGET", 2);
  StagedOutput out(job->target);
  const std::optional<int> status = RunTool(OggencArguments(*job, out.TempPath()));
  if (!status) return MissingTool(name, "oggenc", "vorbis-tools");
  if (*status != 0) return *status;
  if (!out.Commit()) return Fail(name, "oggenc wrote no output");
  return 0;
}
