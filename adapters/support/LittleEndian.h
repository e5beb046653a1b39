#pragma once
// Little-endian numbers in the headers the adapters read (RIFF, Ogg, APE).
#include <cstdint>

namespace tavrix::adapters {

// The `size`-byte little-endian number at `bytes`.
inline std::uint64_t LittleEndian(const void* bytes, int size) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  std::uint64_t v = 0;
  for (int i = 0; i < size; ++i) v |= std::uint64_t{b[i]} << (8 * i);
  return v;
}

}  // namespace tavrix::adapters
