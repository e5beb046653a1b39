#pragma once
// Handing the whole command line to a real tool of the adapter's name, which stays authoritative.
#include <optional>
#include <string_view>

namespace tavrix::adapters {

// Looks on PATH (FindRealTool) for the name the adapter was started under, with its case and
// without ".exe", then for `canonicalName` (the spelling the command lines use, e.g.
// "neroAacEnc"), then for the lower-case adapter name. When one is there it runs with argv[1..]
// unchanged and its exit status is returned; nothing when there is none.
std::optional<int> ServeWithRealTool(int argc, char** argv, std::string_view canonicalName);

}  // namespace tavrix::adapters
