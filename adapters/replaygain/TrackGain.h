#pragma once
// The ReplayGain track gain of a sound file, measured with libebur128.
#include <optional>

#include "adapters/replaygain/Sndfile.h"

namespace tavrix::adapters {

// wavegain's reference level (89 dB) on the EBU R128 loudness scale, where ReplayGain 2.0 puts it.
inline constexpr double kReferenceLoudness = -18.0;  // LUFS

// The gain in dB that brings the file, read from where it stands to its end, to the reference
// level; 0 for silence; nothing when it cannot be read or measured. A mono file counts as both
// sides of a stereo one, as ReplayGain weighs its channels alike.
std::optional<double> MeasureTrackGain(const SndfileApi& sf, SNDFILE* file, const SF_INFO& info);

}  // namespace tavrix::adapters
