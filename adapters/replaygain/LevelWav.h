#pragma once
// wavegain's work: measure a WAV's track gain and, when asked, level the WAV in place through
// "wavegain.tmp" in the current folder.
#include <string>
#include <string_view>

#include "adapters/replaygain/WavegainArguments.h"

namespace tavrix::adapters {

inline constexpr const char* kWavegainTempName = "wavegain.tmp";
// wavegain's one failure status, an argument list it does not take included: the step reports
// the code as it stands.
inline constexpr int kWavegainFailedStatus = 1;

// Prints the gain; with request.apply writes the WAV levelled by the track gain plus the extra
// gain to "wavegain.tmp" in the current folder, or beside the WAV when that is on another file
// system (created afresh, never through a link standing there), which
// replaces the WAV only once it is complete. Returns 0, or kWavegainFailedStatus with a message on
// standard error and the WAV as it was.
int LevelWav(const WavegainRequest& request, std::string_view adapter);

// A WAV with more than one name becomes a file of its own under this name, the other names
// keeping theirs; true when it was one already or is now.
bool UnshareWav(const std::string& wav);

// The same for any WAV libsndfile reads, through its double samples; LevelWav takes it for what
// is not 16- or 24-bit PCM in mono or stereo.
int LevelWavThroughLibsndfile(const WavegainRequest& request, std::string_view adapter);

}  // namespace tavrix::adapters
