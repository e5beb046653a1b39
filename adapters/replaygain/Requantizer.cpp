#include "adapters/replaygain/Requantizer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrix::adapters {

namespace {

constexpr double kKnee = 0.5;  // -6 dBFS

// Error feedback filters, gentle to steep: a first difference, Lipshitz's five taps and
// Wannamaker's nine (both shape the noise after the ear's threshold curve).
constexpr std::array<double, 1> kLightShaping{1.0};
constexpr std::array<double, 5> kMediumShaping{2.033, -2.165, 1.959, -1.590, 0.6149};
constexpr std::array<double, 9> kHeavyShaping{2.412,  -3.370, 3.937,  -4.174, 3.353,
                                              -2.205, 1.281,  -0.569, 0.0847};

// A clipped sample leaves an error the filter would feed back and grow; a few steps bound it.
constexpr double kMaxError = 4.0;

}  // namespace

double Limited(double sample) {
  const double size = std::fabs(sample);
  if (size <= kKnee) return sample;
  const double bent = kKnee + (1.0 - kKnee) * std::tanh((size - kKnee) / (1.0 - kKnee));
  return std::copysign(bent, sample);
}

std::span<const double> Requantizer::ShapingFilter(Dither dither) {
  switch (dither) {
    case Dither::LightShaping:
      return kLightShaping;
    case Dither::MediumShaping:
      return kMediumShaping;
    case Dither::HeavyShaping:
      return kHeavyShaping;
    case Dither::Off:
    case Dither::Plain:
      break;
  }
  return {};
}

Requantizer::Requantizer(int bits, Dither dither, int channels)
    : dither_(dither != Dither::Off && bits <= 24),
      scale_(std::ldexp(1.0, bits - 1)),
      lowest_(-std::ldexp(1.0, bits - 1)),
      highest_(std::ldexp(1.0, bits - 1) - 1),
      filter_(dither_ ? ShapingFilter(dither) : std::span<const double>{}),
      errors_(static_cast<std::size_t>(std::max(channels, 1)), std::vector<double>(filter_.size(), 0.0)) {}

double Requantizer::Triangular() {
  // Two uniform values in [0, 1) from xorshift64*; their difference spans ±1 step.
  auto uniform = [this] {
    noise_ ^= noise_ >> 12;
    noise_ ^= noise_ << 25;
    noise_ ^= noise_ >> 27;
    return static_cast<double>((noise_ * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-53;
  };
  const double a = uniform();
  return a - uniform();
}

std::int32_t Requantizer::Next(double sample, int channel) {
  double wanted = sample * scale_;
  if (!dither_) return static_cast<std::int32_t>(std::clamp(std::nearbyint(wanted), lowest_, highest_));

  std::vector<double>& errors = errors_[static_cast<std::size_t>(channel)];
  for (std::size_t k = 0; k < filter_.size(); ++k) wanted -= filter_[k] * errors[k];
  const double out = std::clamp(std::nearbyint(wanted + Triangular()), lowest_, highest_);
  if (!errors.empty()) {
    std::rotate(errors.rbegin(), errors.rbegin() + 1, errors.rend());
    errors[0] = std::clamp(out - wanted, -kMaxError, kMaxError);
  }
  return static_cast<std::int32_t>(out);
}

}  // namespace tavrix::adapters
