#pragma once
// venc served by Debian's oggenc.
#include "adapters/support/Serve.h"

namespace tavrix::adapters {

int ServeVenc(const std::vector<std::string>& args, std::string_view adapter);

}  // namespace tavrix::adapters
