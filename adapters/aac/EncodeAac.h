#pragma once
// An AAC request served by ffmpeg's AAC encoder.
#include <string_view>

#include "adapters/aac/AacRequest.h"

namespace tavrix::adapters {

// Encodes the request (LC, Main, LTP or MPEG-2 LC) and returns 0 when the result is complete.
// HE-AAC and HE-AACv2 have no free encoder here: a message and kEncodeFailedStatus, nothing
// written, rather than an LC file under an HE name.
int EncodeAac(std::string_view adapter, const AacRequest& request);

}  // namespace tavrix::adapters
