#include "tools/AsfLength.h"

#include <cstring>

namespace tavrix {
namespace {

using Guid = std::uint8_t[16];

constexpr Guid kHeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kDataObject = {0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                              0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kFileProperties = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                  0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kStreamProperties = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                    0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kAudioMedia = {0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11,
                              0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};

constexpr std::size_t kObjectHeader = 24;         // GUID and 64-bit size
constexpr std::size_t kFilePropertiesSize = 104;  // through the maximum bitrate
constexpr std::size_t kDataHeader = 50;           // object header, file id, packet count, reserved
constexpr std::uint64_t kTicksPerMs = 10000;      // durations count 100 ns

bool IsGuid(ResultBytes b, std::size_t at, const Guid& guid) {
  return std::memcmp(b.data() + at, guid, 16) == 0;
}

struct FileProperties {
  std::uint64_t packets = 0, playDuration = 0, preroll = 0;
  std::uint32_t flags = 0, minPacket = 0, maxPacket = 0;
};

// The end (send time plus duration, ms) of the packet at `at`, from its error correction and payload parsing
// information; nothing when it does not parse.
std::optional<std::uint64_t> PacketEnd(ResultBytes b, std::size_t at, std::size_t packetSize) {
  constexpr int kFieldSizes[4] = {0, 1, 2, 4};
  std::size_t p = at;
  if ((b[p] & 0x80) != 0) {
    if ((b[p] & 0x60) != 0) return std::nullopt;  // only the error correction data form
    p += 1 + (b[p] & 0x0F);
  }
  if (p + 2 > at + packetSize) return std::nullopt;
  const std::uint8_t lengthTypes = b[p];
  if ((b[p + 1] >> 6) != 1)
    return std::nullopt;  // the stream number's size is always a byte (zeros are none)
  p += 2 + kFieldSizes[(lengthTypes >> 5) & 3] + kFieldSizes[(lengthTypes >> 1) & 3] +
       kFieldSizes[(lengthTypes >> 3) & 3];
  if (p + 6 > at + packetSize) return std::nullopt;
  return LittleEndianAt(b, p, 4) + LittleEndianAt(b, p + 4, 2);
}

}  // namespace

std::optional<WavLength> AsfLength(ResultBytes b) {
  if (b.size() < 30 || !IsGuid(b, 0, kHeaderObject)) return std::nullopt;
  const std::uint64_t headerSize = LittleEndianAt(b, 16, 8);
  if (headerSize < 30 || !Holds(b, 0, headerSize)) return std::nullopt;
  const std::uint64_t objects = LittleEndianAt(b, 24, 4);

  std::optional<FileProperties> props;
  std::uint32_t rate = 0;
  int audioStreams = 0;
  std::size_t at = 30;
  for (std::uint64_t i = 0; i < objects; ++i) {
    if (headerSize - at < kObjectHeader) return std::nullopt;
    const std::uint64_t size = LittleEndianAt(b, at + 16, 8);
    if (size < kObjectHeader || size > headerSize - at) return std::nullopt;
    if (IsGuid(b, at, kFileProperties)) {
      if (props || size < kFilePropertiesSize) return std::nullopt;
      const std::size_t f = at + kObjectHeader + 16;
      props = FileProperties{.packets = LittleEndianAt(b, f + 16, 8),
                             .playDuration = LittleEndianAt(b, f + 24, 8),
                             .preroll = LittleEndianAt(b, f + 40, 8),
                             .flags = static_cast<std::uint32_t>(LittleEndianAt(b, f + 48, 4)),
                             .minPacket = static_cast<std::uint32_t>(LittleEndianAt(b, f + 52, 4)),
                             .maxPacket = static_cast<std::uint32_t>(LittleEndianAt(b, f + 56, 4))};
    } else if (IsGuid(b, at, kStreamProperties)) {
      // Stream type, error correction type, time offset, two lengths, flags, reserved; then the
      // audio's wave format (tag, channels, rate).
      constexpr std::size_t kTypeData = kObjectHeader + 54;
      if (size < kTypeData + 8) return std::nullopt;
      if (!IsGuid(b, at + kObjectHeader, kAudioMedia))
        return std::nullopt;  // video or more: not a WMA result
      ++audioStreams;
      rate = static_cast<std::uint32_t>(LittleEndianAt(b, at + kTypeData + 4, 4));
    }
    at += size;
  }
  if (!props || audioStreams != 1 || rate == 0) return std::nullopt;
  // A broadcast file (flag 1) counts neither packets nor durations.
  if ((props->flags & 1) != 0 || props->packets == 0 || props->minPacket != props->maxPacket ||
      props->minPacket == 0)
    return std::nullopt;
  const std::uint64_t packetSize = props->minPacket;

  // The data object follows the header; its own count must be the header's.
  const std::size_t data = headerSize;
  if (!Holds(b, data, kDataHeader) || !IsGuid(b, data, kDataObject)) return std::nullopt;
  if (LittleEndianAt(b, data + 40, 8) != props->packets) return std::nullopt;
  if (props->packets > (~std::uint64_t{0} - kDataHeader) / packetSize) return std::nullopt;
  const std::uint64_t dataSize = kDataHeader + props->packets * packetSize;
  if (LittleEndianAt(b, data + 16, 8) != dataSize) return std::nullopt;
  if (!Holds(b, data, dataSize)) return WavLength{0, rate};  // cut

  // The play duration counts the preroll; what plays is the rest. The last packet must be sent near its
  // end, or the durations were not written from these packets.
  if (props->playDuration / kTicksPerMs < props->preroll) return std::nullopt;
  const std::uint64_t playMs = props->playDuration / kTicksPerMs - props->preroll;
  const std::optional<std::uint64_t> lastEnd =
      PacketEnd(b, data + kDataHeader + (props->packets - 1) * packetSize, packetSize);
  if (!lastEnd || *lastEnd > playMs + 1000 || *lastEnd + 1000 < playMs) return std::nullopt;
  const unsigned __int128 frames =
      static_cast<unsigned __int128>(props->playDuration - props->preroll * kTicksPerMs) * rate / 10000000u;
  return WavLength{static_cast<std::uint64_t>(frames), rate};
}

}  // namespace tavrix
