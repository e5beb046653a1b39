#pragma once
// Images of the notification-area icon in plain data: 16 by 16 pixels of 8 bits into a
// 256-entry colour table, and for icons a 1-bit mask. A view draws them; tests read them.
#include <array>
#include <cstdint>

namespace tavrix {

inline constexpr int kTrayIconSize = 16;

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// An 8-bit bitmap, rows top first (pixel (x, y) at y * 16 + x).
struct IndexedBitmap {
  std::array<std::uint8_t, kTrayIconSize * kTrayIconSize> pixels{};
  std::array<Rgb, 256> colours{};

  std::uint8_t PixelAt(int x, int y) const { return pixels[y * kTrayIconSize + x]; }
  void SetPixel(int x, int y, std::uint8_t index) { pixels[y * kTrayIconSize + x] = index; }
  Rgb ColourAt(int x, int y) const { return colours[PixelAt(x, y)]; }
  bool operator==(const IndexedBitmap&) const = default;
};

// Bytes of a 1-bit mask row: 2, the most significant bit of each byte the leftmost pixel.
inline constexpr int kMaskRowBytes = kTrayIconSize / 8;

// An icon: the bitmap and its mask, 16 rows top first; a set bit is transparent, a clear bit
// shows the bitmap's pixel.
struct TrayIconImage {
  IndexedBitmap image;
  std::array<std::uint8_t, kTrayIconSize * kMaskRowBytes> mask{};

  constexpr bool Transparent(int x, int y) const {
    return (mask[y * kMaskRowBytes + x / 8] & (0x80u >> (static_cast<unsigned>(x) % 8u))) != 0;
  }
  constexpr void SetTransparent(int x, int y, bool transparent) {
    std::uint8_t& byte = mask[y * kMaskRowBytes + x / 8];
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (static_cast<unsigned>(x) % 8u));
    byte = transparent ? (byte | bit) : (byte & ~bit);
  }
  bool operator==(const TrayIconImage&) const = default;
};

}  // namespace tavrix
