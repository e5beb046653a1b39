#pragma once
// The whole of an AAC encoder adapter: a real tool of its name first, else its command line read
// into a request and encoded with ffmpeg.
#include <optional>
#include <string>
#include <vector>

#include "adapters/aac/AacRequest.h"

namespace tavrix::adapters {

// Reads argv[1..] into a request; on a malformed list, nothing and `error` says why.
using AacArgumentParser = std::optional<AacRequest> (*)(const std::vector<std::string>& args,
                                                        std::string& error);

// The two names of an encoder that takes SOURCE TARGET as its only plain arguments: into the
// request, or false with `usage` as the error.
bool TakeSourceAndTarget(const std::vector<std::string>& files, const char* usage, AacRequest& request,
                         std::string& error);

int RunAacAdapter(int argc, char** argv, const char* canonicalName, AacArgumentParser parse);

}  // namespace tavrix::adapters
