#pragma once
// Integrated loudness (ITU-R BS.1770 K-weighting, 400 ms blocks every 100 ms, absolute and relative
// gates) of a PcmWav, straight from its integer samples.
#include "adapters/replaygain/PcmWav.h"

namespace tavrix::adapters {

// In LUFS; minus infinity when no block passes the gates (silence, or under 400 ms). A mono file
// counts as both sides of a stereo one.
double PcmLoudness(const PcmWav& wav);

}  // namespace tavrix::adapters
