#include "tools/ResultLength.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/Paths.h"
#include "tools/ApeLength.h"
#include "tools/AsfLength.h"
#include "tools/ByteFields.h"
#include "tools/Mp4Length.h"
#include "tools/MpcLength.h"

namespace tavrix {
namespace {

using Bytes = ResultBytes;

// The file mapped for reading.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      size_ = static_cast<std::size_t>(st.st_size);
      void* data = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) data_ = static_cast<const std::uint8_t*>(data);
    }
    close(fd);
  }
  ~MappedFile() {
    if (data_ != nullptr) munmap(const_cast<std::uint8_t*>(data_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  Bytes bytes() const { return data_ != nullptr ? Bytes(data_, size_) : Bytes(); }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// Past any ID3v2 tags at the start.
std::size_t AfterId3v2(Bytes b) {
  std::size_t at = 0;
  while (at + 10 <= b.size() && std::memcmp(b.data() + at, "ID3", 3) == 0) {
    const std::size_t body = std::size_t{b[at + 6] & 0x7Fu} << 21 | std::size_t{b[at + 7] & 0x7Fu} << 14 |
                             std::size_t{b[at + 8] & 0x7Fu} << 7 | (b[at + 9] & 0x7Fu);
    at += 10 + body + ((b[at + 5] & 0x10) != 0 ? 10 : 0);
  }
  return at;
}

// --- FLAC ---

std::uint8_t Crc8(Bytes b) {
  std::uint8_t crc = 0;
  for (std::uint8_t byte : b) {
    crc ^= byte;
    for (int i = 0; i < 8; ++i) crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
  }
  return crc;
}

const std::array<std::uint16_t, 256>& Crc16Table() {
  static const std::array<std::uint16_t, 256> table = [] {
    std::array<std::uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
      std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
      for (int k = 0; k < 8; ++k)
        crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x8005 : crc << 1);
      t[i] = crc;
    }
    return t;
  }();
  return table;
}

std::uint16_t Crc16(Bytes b) {
  const auto& table = Crc16Table();
  std::uint16_t crc = 0;
  for (std::uint8_t byte : b) crc = static_cast<std::uint16_t>(crc << 8 ^ table[(crc >> 8) ^ byte]);
  return crc;
}

struct FlacFrame {
  std::uint64_t firstSample = 0;
  std::uint32_t blockSize = 0;
};

// The frame header at `at`, when its checksum holds.
std::optional<FlacFrame> FlacFrameAt(Bytes b, std::size_t at, std::uint32_t fixedBlockSize) {
  if (at + 6 > b.size() || b[at] != 0xFF || (b[at + 1] & 0xFE) != 0xF8) return std::nullopt;
  const bool variable = (b[at + 1] & 1) != 0;
  const unsigned sizeCode = b[at + 2] >> 4;
  const unsigned rateCode = b[at + 2] & 0x0F;
  if (sizeCode == 0 || rateCode == 15 || (b[at + 3] >> 4) > 10 || (b[at + 3] & 1) != 0) return std::nullopt;
  std::size_t p = at + 4;
  // The frame or sample number, coded like UTF-8 up to 36 bits.
  const std::uint8_t first = b[p++];
  int more = 0;
  std::uint64_t number = first;
  if (first >= 0x80) {
    if ((first & 0xE0) == 0xC0)
      more = 1, number = first & 0x1F;
    else if ((first & 0xF0) == 0xE0)
      more = 2, number = first & 0x0F;
    else if ((first & 0xF8) == 0xF0)
      more = 3, number = first & 0x07;
    else if ((first & 0xFC) == 0xF8)
      more = 4, number = first & 0x03;
    else if ((first & 0xFE) == 0xFC)
      more = 5, number = first & 0x01;
    else if (first == 0xFE)
      more = 6, number = 0;
    else
      return std::nullopt;
  }
  for (int i = 0; i < more; ++i) {
    if (p >= b.size() || (b[p] & 0xC0) != 0x80) return std::nullopt;
    number = number << 6 | (b[p++] & 0x3F);
  }
  std::uint32_t blockSize = 0;
  if (sizeCode == 1)
    blockSize = 192;
  else if (sizeCode <= 5)
    blockSize = 576u << (sizeCode - 2);
  else if (sizeCode == 6)
    blockSize = (p < b.size() ? b[p++] : 0) + 1u;
  else if (sizeCode == 7)
    blockSize = (p + 1 < b.size() ? BigEndianAt(b, (p += 2) - 2, 2) : 0) + 1u;
  else
    blockSize = 256u << (sizeCode - 8);
  if (rateCode == 12)
    p += 1;
  else if (rateCode == 13 || rateCode == 14)
    p += 2;
  if (p >= b.size() || Crc8(b.subspan(at, p - at)) != b[p]) return std::nullopt;
  return FlacFrame{variable ? number : number * fixedBlockSize, blockSize};
}

// Up to the end of the last frame whose checksum holds, within the file's last MiB.
std::optional<WavLength> FlacLength(Bytes b) {
  std::size_t at = AfterId3v2(b);
  if (at + 4 > b.size() || std::memcmp(b.data() + at, "fLaC", 4) != 0) return std::nullopt;
  at += 4;
  std::uint32_t rate = 0;
  std::uint32_t fixedBlockSize = 0;
  for (bool last = false; !last;) {
    if (at + 4 > b.size()) return std::nullopt;
    last = (b[at] & 0x80) != 0;
    const std::size_t length = BigEndianAt(b, at + 1, 3);
    if ((b[at] & 0x7F) == 0 && length >= 18 && at + 4 + 18 <= b.size()) {
      fixedBlockSize = BigEndianAt(b, at + 4, 2);
      rate = BigEndianAt(b, at + 4 + 10, 3) >> 4;
    }
    at += 4 + length;
  }
  if (rate == 0 || at >= b.size()) return std::nullopt;
  // Only the last frames matter: a window at the end, widened while no whole frame is found in it.
  for (std::size_t window = 64u << 10;; window *= 4) {
    const std::size_t from = b.size() - at > window ? b.size() - window : at;
    std::vector<std::pair<std::size_t, FlacFrame>> frames;
    for (std::size_t p = from; p + 6 <= b.size(); ++p)
      if (const std::optional<FlacFrame> frame = FlacFrameAt(b, p, fixedBlockSize))
        frames.push_back({p, *frame});
    // The last frame is whole when its checksum covers it up to the next frame (or the file's end).
    for (std::size_t i = frames.size(); i-- > 0;) {
      const std::size_t start = frames[i].first;
      for (std::size_t j = i + 1; j <= frames.size(); ++j) {
        const std::size_t end = j < frames.size() ? frames[j].first : b.size();
        if (end < start + 8) continue;
        if (Crc16(b.subspan(start, end - 2 - start)) == BigEndianAt(b, end - 2, 2))
          return WavLength{frames[i].second.firstSample + frames[i].second.blockSize, rate};
        if (j - i > 2) break;
      }
    }
    if (from == at || window >= (1u << 20)) break;
  }
  return std::nullopt;  // bytes after the last frame, or none found: a decoder is to tell
}

// --- MPEG audio ---

struct MpegFrame {
  std::size_t bytes = 0;
  std::uint32_t samples = 0;
  std::uint32_t rate = 0;
  std::uint8_t key = 0;  // version and layer: every frame of a stream has the same
};

constexpr std::uint16_t kBitrates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2/2.5 layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2/2.5 layers II, III
};
constexpr std::uint32_t kRates[3] = {44100, 48000, 32000};

std::optional<MpegFrame> MpegFrameAt(Bytes b, std::size_t at) {
  if (at + 4 > b.size() || b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) return std::nullopt;
  const unsigned version = (b[at + 1] >> 3) & 3;  // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
  const unsigned layer = 4 - ((b[at + 1] >> 1) & 3);
  const unsigned bitrateIndex = b[at + 2] >> 4;
  const unsigned rateIndex = (b[at + 2] >> 2) & 3;
  if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
    return std::nullopt;
  const bool mpeg1 = version == 3;
  const std::uint32_t bitrate = kBitrates[mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4)][bitrateIndex] * 1000u;
  const std::uint32_t rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  const std::uint32_t padding = (b[at + 2] >> 1) & 1;
  MpegFrame frame;
  frame.rate = rate;
  frame.key = static_cast<std::uint8_t>(version << 2 | layer);
  if (layer == 1) {
    frame.samples = 384;
    frame.bytes = (12 * bitrate / rate + padding) * 4;
  } else {
    frame.samples = layer == 3 && !mpeg1 ? 576 : 1152;
    frame.bytes = frame.samples / 8 * bitrate / rate + padding;
  }
  return frame;
}

// A Xing or Info frame (no audio) at the start; the encoder delay and padding of its LAME tag.
bool XingFrame(Bytes frame, bool mpeg1, bool mono, std::uint32_t& skipped) {
  const std::size_t at = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
  if (at + 8 > frame.size()) return false;
  if (std::memcmp(frame.data() + at, "Xing", 4) != 0 && std::memcmp(frame.data() + at, "Info", 4) != 0)
    return false;
  const std::uint32_t flags = BigEndianAt(frame, at + 4, 4);
  std::size_t lame = at + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) +
                     ((flags & 8) ? 4 : 0);
  if (lame + 24 <= frame.size() && std::memcmp(frame.data() + lame, "LAME", 4) == 0) {
    const std::uint32_t delayPadding = BigEndianAt(frame, lame + 21, 3);
    skipped = (delayPadding >> 12) + (delayPadding & 0xFFF);
  }
  return true;
}

// The samples of every whole frame from the first on, less the encoder's delay and padding.
std::optional<WavLength> MpegLength(Bytes b) {
  std::size_t at = AfterId3v2(b);
  const std::optional<MpegFrame> first = MpegFrameAt(b, at);
  if (!first || at + first->bytes > b.size()) return std::nullopt;
  // Two frames in a row, or the one frame the file holds: MPEG audio, not a chance of bytes.
  const std::optional<MpegFrame> second = MpegFrameAt(b, at + first->bytes);
  if (at + first->bytes < b.size() && (!second || second->key != first->key)) return std::nullopt;
  std::uint32_t skipped = 0;
  const bool mpeg1 = (first->key >> 2) == 3;
  const bool mono = (b[at + 3] >> 6) == 3;
  std::uint64_t samples = 0;
  if (XingFrame(b.subspan(at, first->bytes), mpeg1, mono, skipped)) at += first->bytes;
  for (;;) {
    const std::optional<MpegFrame> frame = MpegFrameAt(b, at);
    if (!frame || frame->key != first->key || at + frame->bytes > b.size()) break;
    samples += frame->samples;
    at += frame->bytes;
  }
  return WavLength{samples > skipped ? samples - skipped : 0, first->rate};
}

// --- WavPack ---

constexpr std::uint32_t kWavPackRates[15] = {6000,  8000,  9600,  11025, 12000, 16000, 22050, 24000,
                                             32000, 44100, 48000, 64000, 88200, 96000, 192000};

// Up to the end of the last whole block.
std::optional<WavLength> WavPackLength(Bytes b) {
  std::size_t at = 0;
  std::uint64_t end = 0;
  std::uint32_t rate = 0;
  while (at + 32 <= b.size() && std::memcmp(b.data() + at, "wvpk", 4) == 0) {
    const std::size_t size = 8 + std::size_t{LittleEndianAt(b, at + 4, 4)};
    if (size < 32 || at + size > b.size()) break;
    const std::uint32_t samples = LittleEndianAt(b, at + 20, 4);
    const std::uint32_t rateIndex = (LittleEndianAt(b, at + 24, 4) >> 23) & 0x0F;
    if (samples > 0) {
      if (rateIndex >= 15) return std::nullopt;  // a rate of its own, in metadata: a decoder tells
      rate = kWavPackRates[rateIndex];
      end = std::max<std::uint64_t>(end, std::uint64_t{LittleEndianAt(b, at + 16, 4)} + samples);
    }
    at += size;
  }
  if (at == 0) return std::nullopt;
  return WavLength{end, rate};
}

// --- Ogg Vorbis and Opus ---

// Up to the granule position of the last whole page; the rate from the identification header.
std::optional<WavLength> OggLength(Bytes b) {
  std::size_t at = 0;
  std::uint32_t rate = 0;
  std::uint32_t preSkip = 0;
  std::uint64_t granule = 0;
  while (at + 27 <= b.size() && std::memcmp(b.data() + at, "OggS", 4) == 0) {
    const std::size_t segments = b[at + 26];
    if (at + 27 + segments > b.size()) break;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
    const std::size_t data = at + 27 + segments;
    if (data + body > b.size()) break;
    if (rate == 0) {
      if (body >= 16 && std::memcmp(b.data() + data, "\x01vorbis", 7) == 0) {
        rate = LittleEndianAt(b, data + 12, 4);
      } else if (body >= 19 && std::memcmp(b.data() + data, "OpusHead", 8) == 0) {
        rate = 48000;  // Opus granules count 48 kHz samples, the pre-skip first
        preSkip = LittleEndianAt(b, data + 10, 2);
      } else {
        return std::nullopt;
      }
    }
    const std::uint64_t position =
        std::uint64_t{LittleEndianAt(b, at + 6, 4)} | std::uint64_t{LittleEndianAt(b, at + 10, 4)} << 32;
    if (position != ~std::uint64_t{0}) granule = position;
    at = data + body;
  }
  if (rate == 0) return std::nullopt;
  return WavLength{granule > preSkip ? granule - preSkip : 0, rate};
}

// --- TTA ---

// The header's sample count when every frame its seek table lists is there, else the samples of
// the frames that are.
std::optional<WavLength> TtaLength(Bytes b) {
  const std::size_t at = AfterId3v2(b);
  if (at + 22 > b.size() || std::memcmp(b.data() + at, "TTA1", 4) != 0) return std::nullopt;
  const std::uint32_t rate = LittleEndianAt(b, at + 10, 4);
  const std::uint32_t samples = LittleEndianAt(b, at + 14, 4);
  const std::uint32_t frameSamples = rate * 256 / 245;
  if (rate == 0 || frameSamples == 0) return std::nullopt;
  const std::uint64_t frames = (std::uint64_t{samples} + frameSamples - 1) / frameSamples;
  std::uint64_t end = at + 22 + 4 * frames + 4;
  if (end > b.size()) return WavLength{0, rate};
  std::uint64_t whole = 0;
  for (std::uint64_t i = 0; i < frames; ++i) {
    end += LittleEndianAt(b, at + 22 + 4 * i, 4);
    if (end > b.size()) break;
    ++whole;
  }
  return WavLength{whole == frames ? samples : whole * frameSamples, rate};
}

// --- AAC in ADTS frames ---

constexpr std::uint32_t kAdtsRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                          22050, 16000, 12000, 11025, 8000,  7350};

// 1024 samples at the core rate per raw data block of every whole frame (with SBR the decoder
// gives twice the samples at twice the rate: the same seconds).
std::optional<WavLength> AdtsLength(Bytes b) {
  std::size_t at = AfterId3v2(b);
  std::uint64_t samples = 0;
  std::uint32_t rate = 0;
  int frames = 0;
  while (at + 7 <= b.size() && b[at] == 0xFF && (b[at + 1] & 0xF6) == 0xF0) {
    const unsigned rateIndex = (b[at + 2] >> 2) & 0x0F;
    const std::size_t length =
        std::size_t{b[at + 3] & 3u} << 11 | std::size_t{b[at + 4]} << 3 | b[at + 5] >> 5;
    if (rateIndex >= 13 || length < 7 || at + length > b.size()) break;
    rate = kAdtsRates[rateIndex];
    samples += 1024u * ((b[at + 6] & 3u) + 1);
    at += length;
    ++frames;
  }
  if (frames < 2 && at < b.size()) return std::nullopt;  // no run of frames: not ADTS
  if (frames == 0) return std::nullopt;
  return WavLength{samples, rate};
}

// --- Musepack and Monkey's Audio, behind any ID3v2 tags ---

template <std::optional<WavLength> (*read)(Bytes)>
std::optional<WavLength> AfterTags(Bytes b) {
  const std::size_t at = AfterId3v2(b);
  if (at >= b.size()) return std::nullopt;
  return read(b.subspan(at));
}

}  // namespace

std::optional<WavLength> ReadResultLengthOf(std::span<const std::uint8_t> bytes, std::string_view extension) {
  using Reader = std::optional<WavLength> (*)(Bytes);
  struct Row {
    std::string_view extension;
    Reader read;
  };
  static constexpr Row kReaders[] = {
      {"flac", FlacLength},
      {"mp3", MpegLength},
      {"mp2", MpegLength},
      {"wv", WavPackLength},
      {"ogg", OggLength},
      {"opus", OggLength},
      {"aac", AdtsLength},
      {"tta", TtaLength},
      {"m4a", Mp4Length},
      {"mp4", Mp4Length},
      {"wma", AsfLength},
      {"mpc", AfterTags<MpcLength>},
      {"ape", AfterTags<ApeLength>},
  };
  if (bytes.empty()) return std::nullopt;
  for (const Row& row : kReaders)
    if (EqualsNoCase(row.extension, extension)) return row.read(bytes);
  return std::nullopt;
}

std::optional<WavLength> ReadResultLength(const std::string& path, std::string_view extension) {
  const MappedFile file(path);
  return ReadResultLengthOf(file.bytes(), extension);
}

}  // namespace tavrix
