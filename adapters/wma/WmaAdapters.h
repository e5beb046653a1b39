#pragma once
// The Windows Media encoders the command lines call: WM8EUTIL, and cscript running WMCmd.vbs.
#include "adapters/support/Serve.h"

namespace tavrix::adapters {

int ServeWm8eutil(const std::vector<std::string>& args, std::string_view adapter);
int ServeCscript(const std::vector<std::string>& args, std::string_view adapter);

}  // namespace tavrix::adapters
