#include "aac/ItunesRateFragment.h"

#include <cstring>

namespace tavrix {
namespace {

const char* FragmentOf(int kbps) {
  for (const ItunesRateEntry& entry : ItunesRateFragments)
    if (entry.kbps == kbps) return entry.fragment;
  return nullptr;
}

}  // namespace

void ItunesRateFragment(int kbps, char (&out)[kItunesRateFragmentLength + 1]) {
  const char* fragment = FragmentOf(kbps);
  if (fragment == nullptr) fragment = FragmentOf(kItunesFallbackKbps);
  std::memcpy(out, fragment, kItunesRateFragmentLength);
  out[kItunesRateFragmentLength] = '\0';
}

}  // namespace tavrix
