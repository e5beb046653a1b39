// The WMA 8 command-line encoder served by ffmpeg's wmav2. The command lines give
//   WM8EUTIL [-title T] [-author A] [-description D] -input SOURCE -output TARGET -a_setting KBPS_KHZ_CH
#include <string>
#include <vector>

#include "adapters/wma/WmaAdapters.h"
#include "adapters/wma/WmaRequest.h"

namespace tavrix::adapters {

int ServeWm8eutil(const std::vector<std::string>& args, std::string_view adapter) {
  return ParseAndEncodeWma(adapter,
                           std::vector<std::string>(args.begin() + (args.empty() ? 0 : 1), args.end()));
}

}  // namespace tavrix::adapters
