#pragma once
// mac served by jmac (encoding) and ffmpeg (decoding).
#include "adapters/support/Serve.h"

namespace tavrix::adapters {

int ServeMac(const std::vector<std::string>& args, std::string_view adapter);

}  // namespace tavrix::adapters
