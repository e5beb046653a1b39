#include "adapters/support/OggLength.h"

#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

#include "adapters/support/LittleEndian.h"

namespace tavrix::adapters {

namespace {

constexpr std::size_t kPageHeader = 27;    // up to the segment table
constexpr std::size_t kTail = 256 * 1024;  // far more than the largest page (65307 bytes)
constexpr std::string_view kCapture = "OggS";
constexpr std::string_view kVorbisId = "\x01vorbis";

// The size of the whole page starting at `at` in `data`, or 0 when it does not fit.
std::size_t PageSize(const std::string& data, std::size_t at) {
  if (at + kPageHeader > data.size()) return 0;
  const std::size_t segments = static_cast<unsigned char>(data[at + 26]);
  if (at + kPageHeader + segments > data.size()) return 0;
  std::size_t body = 0;
  for (std::size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(data[at + kPageHeader + i]);
  const std::size_t size = kPageHeader + segments + body;
  return at + size <= data.size() ? size : 0;
}

}  // namespace

std::optional<double> OggVorbisSeconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head(kPageHeader + 255 + 30, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (!head.starts_with(kCapture) || head.size() < kPageHeader + 1) return std::nullopt;
  const std::size_t packet = kPageHeader + static_cast<unsigned char>(head[26]);
  // "\x01vorbis", version (4), channels (1), rate (4).
  if (head.size() < packet + 16 || std::string_view(head).substr(packet, kVorbisId.size()) != kVorbisId)
    return std::nullopt;
  const std::uint64_t rate = LittleEndian(head.data() + packet + 12, 4);
  if (rate == 0) return std::nullopt;

  in.clear();
  in.seekg(0, std::ios::end);
  const auto fileSize = static_cast<std::uint64_t>(in.tellg());
  const std::uint64_t start = fileSize > kTail ? fileSize - kTail : 0;
  in.seekg(static_cast<std::streamoff>(start));
  std::string tail(static_cast<std::size_t>(fileSize - start), '\0');
  if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return std::nullopt;
  // The last page that is whole and gives a position (-1: no packet ends on it).
  for (std::size_t at = tail.rfind(kCapture); at != std::string::npos;
       at = at ? tail.rfind(kCapture, at - 1) : std::string::npos) {
    if (PageSize(tail, at) == 0) continue;
    const std::uint64_t granule = LittleEndian(tail.data() + at + 6, 8);
    if (granule == ~std::uint64_t{0}) continue;
    return static_cast<double>(granule) / static_cast<double>(rate);
  }
  return std::nullopt;
}

}  // namespace tavrix::adapters
