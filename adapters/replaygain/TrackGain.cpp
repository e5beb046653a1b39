#include "adapters/replaygain/TrackGain.h"

#include <ebur128.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tavrix::adapters {

namespace {

struct MeterDeleter {
  void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

constexpr sf_count_t kChunkFrames = 8192;

}  // namespace

std::optional<double> MeasureTrackGain(const SndfileApi& sf, SNDFILE* file, const SF_INFO& info) {
  if (info.channels <= 0 || info.samplerate <= 0) return std::nullopt;
  std::unique_ptr<ebur128_state, MeterDeleter> meter(ebur128_init(
      static_cast<unsigned>(info.channels), static_cast<unsigned long>(info.samplerate), EBUR128_MODE_I));
  if (!meter) return std::nullopt;
  if (info.channels == 1 && ebur128_set_channel(meter.get(), 0, EBUR128_DUAL_MONO) != EBUR128_SUCCESS)
    return std::nullopt;

  std::vector<double> samples(static_cast<std::size_t>(kChunkFrames * info.channels));
  for (;;) {
    const sf_count_t frames = sf.readfDouble(file, samples.data(), kChunkFrames);
    if (frames <= 0) break;
    if (ebur128_add_frames_double(meter.get(), samples.data(), static_cast<std::size_t>(frames)) !=
        EBUR128_SUCCESS)
      return std::nullopt;
  }
  if (sf.error(file) != SF_ERR_NO_ERROR) return std::nullopt;

  double loudness = 0;
  if (ebur128_loudness_global(meter.get(), &loudness) != EBUR128_SUCCESS) return std::nullopt;
  if (!std::isfinite(loudness)) return 0.0;  // nothing above the gate: silence
  return kReferenceLoudness - loudness;
}

}  // namespace tavrix::adapters
