#pragma once
// The AAC encoders the command lines call (faac, neroAacEnc, enc_aacplus, naacenc), each a
// reading of its command line into one request that ffmpeg's AAC encoder serves.
#include <optional>
#include <string>
#include <vector>

#include "adapters/aac/AacRequest.h"
#include "adapters/support/Serve.h"

namespace tavrix::adapters {

int ServeFaac(const std::vector<std::string>& args, std::string_view adapter);
int ServeNeroAacEnc(const std::vector<std::string>& args, std::string_view adapter);
int ServeEncAacPlus(const std::vector<std::string>& args, std::string_view adapter);
int ServeNaacenc(const std::vector<std::string>& args, std::string_view adapter);

// Reads argv[1..] into a request; on a malformed list, nothing and `error` says why.
using AacArgumentParser = std::optional<AacRequest> (*)(const std::vector<std::string>& args,
                                                        std::string& error);

// The two names of an encoder that takes SOURCE TARGET as its only plain arguments: into the
// request, or false with `usage` as the error.
bool TakeSourceAndTarget(const std::vector<std::string>& files, const char* usage, AacRequest& request,
                         std::string& error);

// The command line read by `parse` and encoded. A malformed list is a usage error (never 1,
// which the program counts as success of an AAC encoder).
int ServeAac(const std::vector<std::string>& args, std::string_view adapter, AacArgumentParser parse);

}  // namespace tavrix::adapters
