#pragma once
// What an AAC encoder's command line asks for, in terms any of the four encoders can express.
#include <optional>
#include <string>

namespace tavrix::adapters {

enum class AacProfile { kLow, kMain, kLtp, kMpeg2Low, kHe, kHeV2 };

// An option naming a profile ("-lc", "--he"…) in one encoder's command line.
struct ProfileOption {
  const char* option;
  AacProfile profile;
};

struct AacRequest {
  std::string source;
  std::string output;  // ".aac": an ADTS stream; any other extension: MP4
  AacProfile profile = AacProfile::kLow;
  std::optional<int> bitRate;     // bit/s, CBR or ABR
  std::optional<double> quality;  // VBR on ffmpeg's scale (1 is its default quality)
  std::optional<int> cutoff;      // Hz
  std::optional<bool> tns;        // unset: the encoder's default
  std::optional<bool> pns;
  bool mono = false;
};

}  // namespace tavrix::adapters
