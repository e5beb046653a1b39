#pragma once
// Command lines of the encoders that need no helper from another folder (every format but AAC,
// MP4, WAV and WMA). Each builder fills its tool row's template and returns the whole command
// line; `target` is the file the encoder is to write.
#include <array>
#include <string>

#include "engine/JobRecord.h"
#include "engine/ToolRows.h"

namespace tavrix {

// OptimFROG modes and seek modes, indexed by ofrModeIndex and ofrSeekIndex.
inline constexpr std::array<const char*, 8> OfrModeNames{"fast", "normal",  "high",     "extra",
                                                         "best", "highnew", "extranew", "bestnew"};
inline constexpr std::array<const char*, 4> OfrSeekNames{"fast", "normal", "slow", "min"};

// WavPack mode suffixes by wavpackMode; any other mode gets kWavpackOtherSuffix.
inline constexpr std::array<const char*, 2> WavpackModeSuffixes{"f", "h"};
inline constexpr const char* kWavpackOtherSuffix = "hh";

// The bit rate lame is given: in ABR mode 320 becomes 310 (the ABR list ends at 310).
int Mp3BitrateFor(const JobRecord& job);

std::string BuildLameCommand(const ToolRow& row, const JobRecord& job, const std::string& target);
std::string BuildMpcEncoderCommand(const ToolRow& row, const JobRecord& job, const std::string& target);
std::string BuildVencCommand(const ToolRow& row, const JobRecord& job, const std::string& target);
std::string BuildMacCommand(const ToolRow& row, const JobRecord& job, const std::string& target);
std::string BuildWavpackCommand(const ToolRow& row, const JobRecord& job, const std::string& target);
std::string BuildFlacCommand(const ToolRow& row, const JobRecord& job, const std::string& target);
std::string BuildTwolameCommand(const ToolRow& row, const JobRecord& job, const std::string& target);
std::string BuildOfrCommand(const ToolRow& row, const JobRecord& job, const std::string& target);
std::string BuildTtaencCommand(const ToolRow& row, const JobRecord& job, const std::string& target);
// opusenc: the bit rate, the rate mode (VBR, CBR, ABR as --vbr, --hard-cbr, --cvbr) and a
// downmix for Mono or Stereo.
std::string BuildOpusencCommand(const ToolRow& row, const JobRecord& job, const std::string& target);

}  // namespace tavrix
