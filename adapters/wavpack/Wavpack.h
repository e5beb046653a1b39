#pragma once
// wavpack and wvunpack served by Debian's WavPack.
#include "adapters/support/Serve.h"

namespace tavrix::adapters {

int ServeWavpack(const std::vector<std::string>& args, std::string_view adapter);

}  // namespace tavrix::adapters
