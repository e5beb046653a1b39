// The console script host, for the one script the command lines run: the Windows Media Encoder's
// WMCmd.vbs, served by ffmpeg's wmav2. The command lines give
//   cscript WMCmd.vbs [tag options] -input SOURCE -output TARGET -a_mode N -a_codec CODEC
//           [-a_content N] -a_setting SETTING
// The script itself need not exist: only its name says what is asked.
#include <string>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "adapters/support/FfmpegEncode.h"
#include "adapters/support/ServeWithRealTool.h"
#include "adapters/wma/WmaRequest.h"
#include "platform/Paths.h"

namespace {

constexpr const char* kServedScript = "WMCmd.vbs";

}  // namespace

int main(int argc, char** argv) {
  using namespace tavrix::adapters;
  if (std::optional<int> status = ServeWithRealTool(argc, argv, "cscript")) return *status;
  const std::string name = AdapterName(argc > 0 ? argv[0] : "cscript");
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Host options ("//nologo") come before the script.
  std::size_t script = 0;
  while (script < args.size() && args[script].starts_with("//")) ++script;
  if (script >= args.size() || !tavrix::EqualsNoCase(tavrix::FileNamePart(args[script]), kServedScript))
    return Fail(name, std::string("only the script ") + kServedScript + " is served here",
                kEncodeFailedStatus);
  args.erase(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(script) + 1);
  return ParseAndEncodeWma(name, args);
}
