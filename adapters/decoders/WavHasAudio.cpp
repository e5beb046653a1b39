#include <cstdint>
#include <fstream>
#include <string>

#include "adapters/decoders/DecoderAdapters.h"

namespace tavrix::adapters {

namespace {

std::uint32_t Le(const char* b, int size) {
  std::uint32_t v = 0;
  for (int i = 0; i < size; ++i) v |= std::uint32_t{static_cast<unsigned char>(b[i])} << (8 * i);
  return v;
}

}  // namespace

bool WavHasAudio(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char riff[12];
  if (!in.read(riff, sizeof riff) || std::string(riff, 4) != "RIFF" || std::string(riff + 8, 4) != "WAVE")
    return false;
  in.seekg(0, std::ios::end);
  const auto fileSize = static_cast<std::uint64_t>(in.tellg());
  std::uint32_t blockAlign = 0;
  for (std::uint64_t at = 12; at + 8 <= fileSize;) {
    char head[8];
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(head, sizeof head)) return false;
    const std::string id(head, 4);
    const std::uint64_t size = Le(head + 4, 4);
    const std::uint64_t body = at + 8;
    if (id == "fmt " && size >= 16) {
      char format[16];
      if (!in.read(format, sizeof format)) return false;
      blockAlign = Le(format + 12, 2);
    } else if (id == "data") {
      // A streamed header may give no size (0 or 0xFFFFFFFF): the data then runs to the end.
      const std::uint64_t held = fileSize - body;
      const std::uint64_t data = size == 0 || size == 0xFFFFFFFF ? held : std::min(size, held);
      return blockAlign > 0 && data >= blockAlign;
    }
    at = body + size + (size & 1);
  }
  return false;
}

}  // namespace tavrix::adapters
