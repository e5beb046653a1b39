#pragma once
// What a Windows Media encoder's command line asks for: the options WM8EUTIL and the encoder
// script share.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrix::adapters {

struct WmaRequest {
  std::string source;
  std::string output;
  std::string codec;           // -a_codec; empty for WM8EUTIL, which has only WMA 8
  std::optional<int> mode;     // -a_mode
  std::optional<int> content;  // -a_content
  std::string setting;         // -a_setting, e.g. "128_44_2"
  // (ffmpeg metadata key, value as given on the command line) in command-line order.
  std::vector<std::pair<std::string, std::string>> tags;
};

// Reads the options of `args` (from the first option on); nothing and `error` on a malformed list.
std::optional<WmaRequest> ParseWmaArguments(const std::vector<std::string>& args, std::string& error);

// Encodes a WMA 8 / WMA 9 Standard CBR request with ffmpeg's wmav2 and returns 0 when complete.
// The profiles without a free encoder (WMA 9 Professional, Voice, Lossless, quality VBR) fail
// with a message and kEncodeFailedStatus, nothing written.
int EncodeWma(std::string_view adapter, const WmaRequest& request);

// `args` (the options, without what precedes them) parsed and encoded; a malformed list fails
// with a message and kEncodeFailedStatus.
int ParseAndEncodeWma(std::string_view adapter, const std::vector<std::string>& args);

}  // namespace tavrix::adapters
