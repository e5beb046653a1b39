#pragma once
// Why a drop made no job: said on standard error, so an empty run is not mistaken for a done one.
#include <string>
#include <vector>

namespace tavrix {

// One line per dropped folder (absolute paths as dropped): it holds only sub-folders, which a
// scan with Rcs=1 enters, or no file of a type the scan takes.
std::vector<std::string> NoJobReasons(const std::vector<std::string>& drop, bool recurse);

}  // namespace tavrix
