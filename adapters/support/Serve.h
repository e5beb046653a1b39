#pragma once
// The shape every row of the adapter program serves its name with.
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::adapters {

// `args` is the whole command line (args[0] the name it was started as), `adapter` that name as
// AdapterName gives it. Returns the adapter's exit status.
using Serve = int (*)(const std::vector<std::string>& args, std::string_view adapter);

}  // namespace tavrix::adapters
