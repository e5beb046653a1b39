#pragma once
// Numbers read at an offset of a result's bytes, for the readers that take its length from its own headers.
#include <cstddef>
#include <cstdint>
#include <span>

namespace tavrix {

using ResultBytes = std::span<const std::uint8_t>;

// `size` bytes (at most 8) at `at`, most significant first; the caller has checked they are there.
inline std::uint64_t BigEndianAt(ResultBytes b, std::size_t at, int size) {
  std::uint64_t v = 0;
  for (int i = 0; i < size; ++i) v = v << 8 | b[at + i];
  return v;
}

// As above, least significant first.
inline std::uint64_t LittleEndianAt(ResultBytes b, std::size_t at, int size) {
  std::uint64_t v = 0;
  for (int i = size; i-- > 0;) v = v << 8 | b[at + i];
  return v;
}

// Whether `size` bytes from `at` lie within `b`, without overflow.
inline bool Holds(ResultBytes b, std::uint64_t at, std::uint64_t size) {
  return at <= b.size() && size <= b.size() - at;
}

}  // namespace tavrix
