#pragma once
// Levelled samples back to whole numbers of the file's sample size: triangular dither with the
// chosen noise shaping, clamped to the sample range; and the limiter of "-t".
#include <cstdint>
#include <span>
#include <vector>

#include "adapters/replaygain/WavegainArguments.h"

namespace tavrix::adapters {

// Peaks above -6 dBFS bent smoothly towards full scale, which they never reach; lower samples
// unchanged. Full scale is 1.
double Limited(double sample);

class Requantizer {
 public:
  // `bits`: 8 to 32. Dither only applies to sample sizes up to 24 bits.
  Requantizer(int bits, Dither dither, int channels);

  // `sample` at full scale 1 for `channel`; returns the whole sample of `bits` bits, in range.
  std::int32_t Next(double sample, int channel);
  // Whether Next adds dither; without it Next only rounds to the nearest (half to even) and clamps.
  bool Dithers() const { return dither_; }

  // The error feedback filter of a dither choice (empty for none and plain dither).
  static std::span<const double> ShapingFilter(Dither dither);

 private:
  double Triangular();

  bool dither_;
  double scale_;
  double lowest_;
  double highest_;
  std::span<const double> filter_;
  std::vector<std::vector<double>> errors_;  // per channel, newest first
  std::uint64_t noise_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace tavrix::adapters
