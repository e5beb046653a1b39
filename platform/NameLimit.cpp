#include "platform/NameLimit.h"

#include <unistd.h>

#include <cstdint>

namespace tavrix {
namespace {

constexpr std::size_t kDefaultNameLimit = 255;
constexpr std::size_t kMarkLength = 9;  // "~" and eight hex digits

// FNV-1a: short and stable, enough to tell two long names apart.
std::uint32_t Hash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// At most `size` bytes of UTF-8 text, not cutting a character in two.
std::string_view CutUtf8(std::string_view text, std::size_t size) {
  if (text.size() <= size) return text;
  while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
  return text.substr(0, size);
}

}  // namespace

std::size_t NameLimit(const std::string& folder) {
  const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : kDefaultNameLimit;
}

std::string FitName(std::string_view name, std::size_t room) {
  if (name.size() <= room || room < kMarkLength) return std::string(name);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shortName(CutUtf8(name, room - kMarkLength));
  shortName += '~';
  const std::uint32_t hash = Hash(name);
  for (int shift = 28; shift >= 0; shift -= 4) shortName += kHex[(hash >> shift) & 0xF];
  return shortName;
}

}  // namespace tavrix
