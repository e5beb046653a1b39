#pragma once
// A PcmWav written levelled: its own format chunk and its samples scaled, limited and requantised
// exactly as the general path does it, from the integers in place.
#include "adapters/replaygain/PcmWav.h"
#include "adapters/replaygain/WavegainArguments.h"

namespace tavrix::adapters {

// Writes the WAV header and every levelled sample to `fd`; false when a write falls short.
bool WriteLevelledPcm(int fd, const PcmWav& wav, double scale, const WavegainRequest& request);

}  // namespace tavrix::adapters
