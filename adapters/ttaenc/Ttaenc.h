#pragma once
// ttaenc served by ffmpeg's lossless TTA encoder and decoder.
#include "adapters/support/Serve.h"

namespace tavrix::adapters {

int ServeTtaenc(const std::vector<std::string>& args, std::string_view adapter);

}  // namespace tavrix::adapters
