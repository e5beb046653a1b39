#include "adapters/replaygain/PcmWav.h"

#include <cstring>

namespace tavrix::adapters {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The PCM sub-format GUID after its first two bytes (which repeat the format tag).
constexpr std::uint8_t kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint32_t Le(const std::uint8_t* at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

bool Is(const std::uint8_t* at, const char (&id)[5]) {
  return std::memcmp(at, id, 4) == 0;
}

bool ReadFormat(std::span<const std::uint8_t> body, PcmWav& wav) {
  if (body.size() < 16) return false;
  const std::uint32_t tag = Le(&body[0], 2);
  wav.channels = static_cast<int>(Le(&body[2], 2));
  wav.rate = static_cast<int>(Le(&body[4], 4));
  const std::uint32_t blockAlign = Le(&body[12], 2);
  wav.bits = static_cast<int>(Le(&body[14], 2));
  if (tag == kFormatExtensible) {
    // cbSize, valid bits, channel mask, sub-format GUID.
    if (body.size() < 40 || Le(&body[16], 2) < 22 || Le(&body[24], 2) != kFormatPcm ||
        std::memcmp(&body[26], kPcmGuidTail, sizeof kPcmGuidTail) != 0 ||
        Le(&body[18], 2) != Le(&body[14], 2))
      return false;
  } else if (tag != kFormatPcm) {
    return false;
  }
  return (wav.bits == 16 || wav.bits == 24) && (wav.channels == 1 || wav.channels == 2) && wav.rate > 0 &&
         blockAlign == static_cast<std::uint32_t>(wav.channels * wav.bits / 8);
}

}  // namespace

std::optional<PcmWav> ParsePcmWav(std::span<const std::uint8_t> file) {
  if (file.size() < 12 || !Is(&file[0], "RIFF") || !Is(&file[8], "WAVE")) return std::nullopt;
  PcmWav wav;
  bool haveFormat = false;
  std::size_t at = 12;
  while (file.size() - at >= 8) {
    const std::uint8_t* chunk = &file[at];
    const std::size_t size = Le(chunk + 4, 4);
    const std::size_t room = file.size() - at - 8;
    if (Is(chunk, "data")) {
      // A size past the end (a header never finished, as a pipe leaves it) goes to the general reader.
      if (!haveFormat || size > room) return std::nullopt;
      const std::size_t frameBytes = static_cast<std::size_t>(wav.channels) * (wav.bits / 8);
      wav.samples = file.subspan(at + 8, size - size % frameBytes);
      return wav;
    }
    if (size > room) return std::nullopt;
    if (Is(chunk, "fmt ")) {
      if (haveFormat || !ReadFormat(file.subspan(at + 8, size), wav)) return std::nullopt;
      wav.formatChunk = file.subspan(at, 8 + size);
      haveFormat = true;
    }
    at += 8 + size + (size & 1);
    if (at > file.size()) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tavrix::adapters
