#include "platform/ItunesStoreReader.h"

#include <array>
#include <string>

#include "platform/ItunesStore.h"

namespace tavrix {
namespace {

constexpr std::size_t kCustomRecordMinimum = 28;  // through offset 24
constexpr std::size_t kEncoderNameOffset = 4;
constexpr std::array<std::uint8_t, 8> kCustomName = {6, 'C', 'u', 's', 't', 'o', 'm', 0};

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Blanks between the characters are skipped; anything else but the final padding is no base64.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
  int count = 0;
  bool padded = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      padded = true;
      continue;
    }
    const int value = Base64Value(c);
    if (value < 0 || padded) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    if (++count == 4) {
      bytes.push_back(static_cast<std::uint8_t>(bits >> 16));
      bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
      bytes.push_back(static_cast<std::uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  if (count == 1) return std::nullopt;
  if (count == 2) bytes.push_back(static_cast<std::uint8_t>(bits >> 4));
  if (count == 3) {
    bytes.push_back(static_cast<std::uint8_t>(bits >> 10));
    bytes.push_back(static_cast<std::uint8_t>(bits >> 2));
  }
  return bytes;
}

std::uint32_t Uint32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return value;
}

// Only blanks between two positions.
bool OnlyBlanks(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ItunesStoredRecord(std::string_view text, std::string_view key) {
  const std::size_t prefs = text.find(kItunesPreferencesSection);
  if (prefs == std::string_view::npos) return std::nullopt;
  const std::size_t dict = text.find("<dict>", prefs);
  if (dict == std::string_view::npos) return std::nullopt;
  const std::string keyElement = "<key>" + std::string(key) + "</key>";
  const std::size_t at = text.find(keyElement, dict);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t afterKey = at + keyElement.size();
  const std::size_t open = text.find("<data>", afterKey);
  if (open == std::string_view::npos || !OnlyBlanks(text.substr(afterKey, open - afterKey)))
    return std::nullopt;
  const std::size_t close = text.find("</data>", open);
  if (close == std::string_view::npos) return std::nullopt;
  return Base64Decode(text.substr(open + 6, close - open - 6));
}

std::optional<ItunesCustomSetting> ReadItunesCustomSetting(std::string_view text) {
  const std::optional<std::vector<std::uint8_t>> encoder = ItunesStoredRecord(text, kItunesEncoderKey);
  if (!encoder || encoder->size() < kEncoderNameOffset + kCustomName.size()) return std::nullopt;
  for (std::size_t i = 0; i < kCustomName.size(); ++i)
    if ((*encoder)[kEncoderNameOffset + i] != kCustomName[i]) return std::nullopt;
  const std::optional<std::vector<std::uint8_t>> custom = ItunesStoredRecord(text, kItunesCustomKey);
  if (!custom || custom->size() < kCustomRecordMinimum) return std::nullopt;
  ItunesCustomSetting setting;
  setting.bitRate = Uint32At(*custom, 8);
  setting.channels = Uint32At(*custom, 12);
  setting.sampleRate = Uint32At(*custom, 16);
  setting.voice = Uint32At(*custom, 20);
  setting.vbr = Uint32At(*custom, 24) != 0;
  return setting;
}

}  // namespace tavrix
