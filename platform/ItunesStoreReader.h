#pragma once
// Reading iTunes' XML preference store back: a record's bytes, and the custom AAC encoder
// setting the records hold.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavrix {

// The bytes of the record under `key` in the "User Preferences" dictionary: the base64 text of
// the data element that follows the key, decoded. Nothing when the key, its data element or a
// well-formed base64 text is missing.
std::optional<std::vector<std::uint8_t>> ItunesStoredRecord(std::string_view text, std::string_view key);

// The custom AAC encoder setting (offsets 8 to 24 of the custom record).
struct ItunesCustomSetting {
  std::uint32_t bitRate = 0;     // bit/s, for two channels
  std::uint32_t channels = 0;    // 0 Auto, 1 Mono, 2 Stereo
  std::uint32_t sampleRate = 0;  // Hz, 0 automatic
  std::uint32_t voice = 0;       // voice optimisation, nonzero on
  bool vbr = false;
};

// The setting when the encoder record selects "Custom" and the custom record is readable;
// nothing otherwise.
std::optional<ItunesCustomSetting> ReadItunesCustomSetting(std::string_view text);

}  // namespace tavrix
