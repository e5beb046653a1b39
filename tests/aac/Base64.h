#pragma once
// A plain base64 coder for reading back the records of iTunes' XML preference file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::test {

inline constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

inline std::string Base64Encode(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t block = 0;
    for (std::size_t j = 0; j < 3; ++j) block = (block << 8) | (j < n ? bytes[i + j] : 0);
    for (std::size_t j = 0; j < 4; ++j) out += j <= n ? kBase64Alphabet[(block >> (18 - 6 * j)) & 63] : '=';
  }
  return out;
}

// Skips white space; stops at the first '='.
inline std::vector<std::uint8_t> Base64Decode(std::string_view text) {
  std::vector<std::uint8_t> out;
  std::uint32_t block = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const std::size_t value = kBase64Alphabet.find(c);
    if (value == std::string_view::npos) continue;
    block = (block << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(block >> bits));
    }
  }
  return out;
}

inline std::uint32_t Uint32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes.at(offset + i)) << (8 * i);
  return value;
}

}  // namespace tavrix::test
