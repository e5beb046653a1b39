#include "adapters/replaygain/PcmLoudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace tavrix::adapters {

namespace {

// Independent filter chains run side by side: the file is cut into up to this many stretches per
// channel, so that the processor is never waiting on one chain's previous sample.
constexpr int kLanes = 8;
// A stretch's filters start this long before it on zeros, which the 38 Hz high-pass forgets long
// before (its state decays by e^-60 in 0.25 s).
constexpr double kWarmUpSeconds = 0.25;
constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kRelativeGateLu = -10.0;

struct Biquad {
  double b0, b1, b2, a1, a2;
};

// The two stages of K-weighting for a sample rate: the head's high shelf, then the high-pass.
std::array<Biquad, 2> KWeighting(int rate) {
  const double fs = rate;
  double f0 = 1681.974450955533;
  const double gainDb = 3.999843853973347;
  double q = 0.7071752369554196;
  double k = std::tan(std::numbers::pi * f0 / fs);
  const double vh = std::pow(10.0, gainDb / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1.0 + k / q + k * k;
  const Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                     2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  f0 = 38.13547087602444;
  q = 0.5003270373238773;
  k = std::tan(std::numbers::pi * f0 / fs);
  a0 = 1.0 + k / q + k * k;
  const Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  return {shelf, highPass};
}

struct Lanes {
  // Per lane: where its stretch starts (warm-up included) and its channel; a lane with nothing to
  // read takes silence.
  std::array<std::int64_t, kLanes> firstFrame{};
  std::array<int, kLanes> channel{};
  std::array<bool, kLanes> used{};
  // Transposed direct form II state of both stages.
  alignas(64) double s1[kLanes]{}, s2[kLanes]{}, t1[kLanes]{}, t2[kLanes]{};
};

constexpr std::uint8_t kSilence[4]{};

template <int Bits>
double SampleAt(const std::uint8_t* at) {
  if constexpr (Bits == 16) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | at[1] << 8)) * (1.0 / 32768.0);
  } else {
    const std::int32_t value = static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) << 8 |
                                                         static_cast<std::uint32_t>(at[1]) << 16 |
                                                         static_cast<std::uint32_t>(at[2]) << 24) >>
                               8;
    return value * (1.0 / 8388608.0);
  }
}

// Runs every lane over `count` frames from `offset` within its stretch, lanes outside `reading`
// on silence; adds each lane's squared K-weighted output to `energy` unless warming up.
template <int Bits>
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void Run(Lanes& lanes, const std::array<Biquad, 2>& k, const PcmWav& wav, std::int64_t offset, std::int64_t count,
         const std::array<bool, kLanes>& reading, double* energy) {
  const std::uint8_t* at[kLanes];
  std::ptrdiff_t step[kLanes];
  const std::ptrdiff_t frameBytes = static_cast<std::ptrdiff_t>(wav.channels) * (Bits / 8);
  for (int l = 0; l < kLanes; ++l) {
    const bool reads = lanes.used[l] && reading[l];
    at[l] = reads ? wav.samples.data() + (lanes.firstFrame[l] + offset) * frameBytes +
                        lanes.channel[l] * (Bits / 8)
                  : kSilence;
    step[l] = reads ? frameBytes : 0;
  }
  const Biquad p = k[0];
  const Biquad r = k[1];
  double s1[kLanes], s2[kLanes], t1[kLanes], t2[kLanes], sum[kLanes];
  for (int l = 0; l < kLanes; ++l) {
    s1[l] = lanes.s1[l];
    s2[l] = lanes.s2[l];
    t1[l] = lanes.t1[l];
    t2[l] = lanes.t2[l];
    sum[l] = 0;
  }
  for (std::int64_t n = 0; n < count; ++n) {
    double x[kLanes];
    for (int l = 0; l < kLanes; ++l) x[l] = SampleAt<Bits>(at[l] + n * step[l]);
    for (int l = 0; l < kLanes; ++l) {
      const double y = p.b0 * x[l] + s1[l];
      s1[l] = p.b1 * x[l] - p.a1 * y + s2[l];
      s2[l] = p.b2 * x[l] - p.a2 * y;
      const double z = r.b0 * y + t1[l];
      t1[l] = r.b1 * y - r.a1 * z + t2[l];
      t2[l] = r.b2 * y - r.a2 * z;
      sum[l] += z * z;
    }
  }
  for (int l = 0; l < kLanes; ++l) {
    lanes.s1[l] = s1[l];
    lanes.s2[l] = s2[l];
    lanes.t1[l] = t1[l];
    lanes.t2[l] = t2[l];
    if (energy != nullptr) energy[l] += sum[l];
  }
}

double Gated(const std::vector<double>& blockEnergy, std::size_t blockFrames) {
  // A 400 ms block is four 100 ms ones.
  const double absoluteGate = std::pow(10.0, (kAbsoluteGateLufs + 0.691) / 10.0);
  std::vector<double> passed;
  for (std::size_t b = 0; b + 3 < blockEnergy.size(); ++b) {
    const double z = (blockEnergy[b] + blockEnergy[b + 1] + blockEnergy[b + 2] + blockEnergy[b + 3]) /
                     (static_cast<double>(blockFrames) * 4.0);
    if (z >= absoluteGate) passed.push_back(z);
  }
  if (passed.empty()) return -std::numeric_limits<double>::infinity();
  double total = 0;
  for (double z : passed) total += z;
  const double relativeGate =
      std::max(total / passed.size() * std::pow(10.0, kRelativeGateLu / 10.0), absoluteGate);
  double kept = 0;
  std::size_t count = 0;
  for (double z : passed) {
    if (z < relativeGate) continue;
    kept += z;
    ++count;
  }
  if (count == 0) return -std::numeric_limits<double>::infinity();
  return 10.0 * std::log10(kept / count) - 0.691;
}

template <int Bits>
double LoudnessOf(const PcmWav& wav) {
  const std::array<Biquad, 2> k = KWeighting(wav.rate);
  const std::size_t blockFrames = static_cast<std::size_t>(wav.rate + 5) / 10;
  const std::size_t blocks = wav.frames() / blockFrames;
  if (blocks < 4) return -std::numeric_limits<double>::infinity();
  const auto warmUp = static_cast<std::int64_t>(kWarmUpSeconds * wav.rate);
  const int channels = wav.channels;
  // Stretches of whole blocks, as many as the lanes hold, none shorter than its warm-up.
  const int perChannel = kLanes / channels;
  const std::size_t stretches = std::clamp<std::size_t>(
      blocks * blockFrames / static_cast<std::size_t>(std::max<std::int64_t>(warmUp, 1) * 4), 1,
      static_cast<std::size_t>(perChannel));
  const std::size_t blocksPerStretch = blocks / stretches;

  Lanes lanes;
  for (int l = 0; l < kLanes; ++l) {
    const std::size_t stretch = static_cast<std::size_t>(l / channels);
    lanes.used[l] = l < perChannel * channels && stretch < stretches;
    lanes.channel[l] = l % channels;
    lanes.firstFrame[l] = static_cast<std::int64_t>(stretch * blocksPerStretch * blockFrames) - warmUp;
  }
  // Stretch 0 would warm up on the silence before the file, which leaves its state at zero.
  std::array<bool, kLanes> reading{};
  for (int l = channels; l < kLanes; ++l) reading[l] = true;
  Run<Bits>(lanes, k, wav, 0, warmUp, reading, nullptr);
  reading.fill(true);

  // Every stretch's blocks side by side; the last stretch's extra blocks after them.
  std::vector<double> energy(blocks, 0.0);
  double laneEnergy[kLanes];
  for (std::size_t b = 0; b < blocksPerStretch; ++b) {
    std::fill(std::begin(laneEnergy), std::end(laneEnergy), 0.0);
    Run<Bits>(lanes, k, wav, warmUp + static_cast<std::int64_t>(b * blockFrames),
              static_cast<std::int64_t>(blockFrames), reading, laneEnergy);
    for (int l = 0; l < kLanes; ++l)
      if (lanes.used[l])
        energy[static_cast<std::size_t>(l / channels) * blocksPerStretch + b] += laneEnergy[l];
  }
  // The remaining blocks belong to the last stretch's lanes; the others run on silence beside them.
  const std::size_t last = stretches - 1;
  for (int l = 0; l < kLanes; ++l) reading[l] = static_cast<std::size_t>(l / channels) == last;
  for (std::size_t b = blocksPerStretch; b < blocks - last * blocksPerStretch; ++b) {
    std::fill(std::begin(laneEnergy), std::end(laneEnergy), 0.0);
    Run<Bits>(lanes, k, wav, warmUp + static_cast<std::int64_t>(b * blockFrames),
              static_cast<std::int64_t>(blockFrames), reading, laneEnergy);
    for (int l = 0; l < kLanes; ++l)
      if (lanes.used[l] && static_cast<std::size_t>(l / channels) == last)
        energy[last * blocksPerStretch + b] += laneEnergy[l];
  }
  if (channels == 1)
    for (double& e : energy) e *= 2.0;  // dual mono
  return Gated(energy, blockFrames);
}

}  // namespace

double PcmLoudness(const PcmWav& wav) {
  return wav.bits == 16 ? LoudnessOf<16>(wav) : LoudnessOf<24>(wav);
}

}  // namespace tavrix::adapters
