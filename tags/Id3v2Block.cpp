#include "tags/Id3v2Block.h"

#include <fstream>

namespace tavrix {

std::uint32_t SynchsafeNumber(const std::uint8_t* bytes) {
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n = (n * 128) | bytes[i];
  return n;
}

std::optional<std::size_t> Id3v2TagLength(std::span<const std::uint8_t> header) {
  if (header.size() < kId3v2HeaderSize) return std::nullopt;
  if (header[0] != 'I' || header[1] != 'D' || header[2] != '3') return std::nullopt;
  const unsigned versionWord = header[3] + 256u * header[4];
  if (versionWord > 4) return std::nullopt;
  std::size_t length = kId3v2HeaderSize + SynchsafeNumber(&header[6]);
  if (header[5] & kId3v2FlagFooter) length += kId3v2HeaderSize;
  return length;
}

std::optional<std::vector<std::uint8_t>> ParseId3v2Block(std::span<const std::uint8_t> fileStart) {
  const auto length = Id3v2TagLength(fileStart);
  if (!length || *length > fileStart.size()) return std::nullopt;
  return std::vector<std::uint8_t>(fileStart.begin(),
                                   fileStart.begin() + static_cast<std::ptrdiff_t>(*length));
}

std::optional<std::vector<std::uint8_t>> ReadId3v2Block(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> block(kId3v2HeaderSize);
  if (!in.read(reinterpret_cast<char*>(block.data()), kId3v2HeaderSize)) return std::nullopt;
  const auto length = Id3v2TagLength(block);
  if (!length) return std::nullopt;
  // The declared length is checked against what the file holds before anything is allocated.
  in.seekg(0, std::ios::end);
  const std::streamoff fileSize = in.tellg();
  if (fileSize < 0 || static_cast<std::uint64_t>(fileSize) < *length) return std::nullopt;
  in.seekg(static_cast<std::streamoff>(kId3v2HeaderSize));
  block.resize(*length);
  const auto rest = static_cast<std::streamsize>(*length - kId3v2HeaderSize);
  if (!in.read(reinterpret_cast<char*>(block.data() + kId3v2HeaderSize), rest) || in.gcount() != rest) {
    return std::nullopt;
  }
  return block;
}

}  // namespace tavrix
