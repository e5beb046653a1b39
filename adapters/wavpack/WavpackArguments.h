#pragma once
// The WavPack command lines as the program builds them ("-y -m -f SRC DST", "-y SRC DST") in the
// form WavPack 5 takes them: from version 5 a second file name is one more input, and the output
// name must follow -o.
#include <optional>
#include <string>
#include <vector>

namespace tavrix::adapters {

// The major version in the first line of "wavpack --version" ("wavpack 5.6.0"); nothing when the
// text holds no version.
std::optional<int> WavpackMajorVersion(const std::string& versionText);

// `args` (args[0] the program) with "-o" put before the last argument when the list ends in two
// file names and has no -o yet; otherwise unchanged.
std::vector<std::string> WithOutputOption(std::vector<std::string> args);

}  // namespace tavrix::adapters
