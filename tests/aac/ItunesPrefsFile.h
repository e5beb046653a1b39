#pragma once
// iTunes' XML preference file as tests write and read it: records as base64 data elements in the
// "User Preferences" dictionary, between entries that must survive every edit.
#include <cstdint>
#include <string>
#include <vector>

#include "aac/ItunesRecords.h"
#include "tests/aac/Base64.h"

namespace tavrix::test {

inline constexpr const char* kPrefsStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
    "\t<key>Other Section</key>\n\t<dict>\n\t\t<key>x</key>\n\t\t<string>y</string>\n\t</dict>\n"
    "\t<key>User Preferences</key>\n\t<dict>\n\t\t<key>Aardvark</key>\n\t\t<string>keep</string>\n";
inline constexpr const char* kPrefsEnd =
    "\t\t<key>Zebra</key>\n\t\t<string>keep too</string>\n\t</dict>\n</dict>\n</plist>\n";

// A key and its record as base64 lines of 60 characters.
inline std::string DataElement(const std::string& key, const std::vector<std::uint8_t>& record) {
  const std::string base64 = Base64Encode(record);
  std::string out = "\t\t<key>" + key + "</key>\n\t\t<data>\n";
  for (std::size_t i = 0; i < base64.size(); i += 60) out += "\t\t" + base64.substr(i, 60) + "\n";
  return out + "\t\t</data>\n";
}

inline std::vector<std::uint8_t> CustomRecord(std::uint32_t kbps, std::uint32_t channels, std::uint32_t hz,
                                              std::uint32_t voice, std::uint32_t vbr) {
  std::vector<std::uint8_t> record(kItunesCustomRecordSize, 0);
  const std::uint32_t values[] = {kbps * 500, kbps * 1000, channels, hz, voice, vbr};
  for (std::size_t v = 0; v < 6; ++v)
    for (std::size_t i = 0; i < 4; ++i)
      record[4 + 4 * v + i] = static_cast<std::uint8_t>(values[v] >> (8 * i));
  return record;
}

inline std::string PrefsWith(const std::vector<std::uint8_t>& encoder,
                             const std::vector<std::uint8_t>& custom) {
  return kPrefsStart + DataElement(kItunesEncoderKey, encoder) + DataElement(kItunesCustomKey, custom) +
         kPrefsEnd;
}

// The record stored under `key` (empty when the key or its data is missing).
inline std::vector<std::uint8_t> RecordIn(const std::string& text, const std::string& key) {
  const std::size_t at = text.find("<key>" + key + "</key>");
  if (at == std::string::npos) return {};
  const std::size_t open = text.find("<data>", at);
  const std::size_t close = text.find("</data>", open);
  if (open == std::string::npos || close == std::string::npos) return {};
  return Base64Decode(std::string_view(text).substr(open + 6, close - open - 6));
}

// The first base64 line of the record under `key`.
inline std::string FirstLineOf(const std::string& text, const std::string& key) {
  const std::size_t at = text.find("<key>" + key + "</key>");
  const std::size_t open = text.find("<data>", at);
  const std::size_t start = text.find_first_not_of("\n\t ", open + 6);
  return text.substr(start, text.find('\n', start) - start);
}

}  // namespace tavrix::test
