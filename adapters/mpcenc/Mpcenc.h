#pragma once
// mpcenc and mppenc served by Debian's mpcenc (SV8).
#include "adapters/support/Serve.h"

namespace tavrix::adapters {

int ServeMpcenc(const std::vector<std::string>& args, std::string_view adapter);

}  // namespace tavrix::adapters
