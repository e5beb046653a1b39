// The WMA 8 command-line encoder served by ffmpeg's wmav2. The command lines give
//   WM8EUTIL [-title T] [-author A] [-description D] -input SOURCE -output TARGET -a_setting KBPS_KHZ_CH
#include <string>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "adapters/support/ServeWithRealTool.h"
#include "adapters/wma/WmaRequest.h"

int main(int argc, char** argv) {
  using namespace tavrix::adapters;
  if (std::optional<int> status = ServeWithRealTool(argc, argv, "WM8EUTIL")) return *status;
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return ParseAndEncodeWma(AdapterName(argc > 0 ? argv[0] : "wm8eutil"), args);
}
