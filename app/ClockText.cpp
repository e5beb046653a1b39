#include "app/ClockText.h"

namespace tavrix {
namespace {

std::string TwoDigits(long long n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

std::string ClockText(std::chrono::seconds elapsed) {
  const long long s = elapsed.count() < 0 ? 0 : elapsed.count();
  if (s >= 3600) return std::to_string(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60);
  return std::to_string(s / 60) + ":" + TwoDigits(s % 60);
}

}  // namespace tavrix
