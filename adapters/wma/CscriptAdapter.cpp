// The console script host, for the one script the command lines run: the Windows Media Encoder's
// WMCmd.vbs, served by ffmpeg's wmav2. The command lines give
//   cscript WMCmd.vbs [tag options] -input SOURCE -output TARGET -a_mode N -a_codec CODEC
//           [-a_content N] -a_setting SETTING
// The script itself need not exist: only its name says what is asked.
#include <string>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "adapters/support/FfmpegEncode.h"
#include "adapters/wma/WmaAdapters.h"
#include "adapters/wma/WmaRequest.h"
#include "platform/Paths.h"

namespace tavrix::adapters {

namespace {

constexpr const char* kServedScript = "WMCmd.vbs";

}  // namespace

int ServeCscript(const std::vector<std::string>& all, std::string_view name) {
  std::vector<std::string> args(all.begin() + (all.empty() ? 0 : 1), all.end());
  // Host options ("//nologo") come before the script.
  std::size_t script = 0;
  while (script < args.size() && args[script].starts_with("//")) ++script;
  if (script >= args.size() || !EqualsNoCase(FileNamePart(args[script]), kServedScript))
    return Usage(name, std::string("only the script ") + kServedScript + " is served here");
  args.erase(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(script) + 1);
  return ParseAndEncodeWma(name, args);
}

}  // namespace tavrix::adapters
