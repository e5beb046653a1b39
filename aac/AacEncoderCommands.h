#pragma once
// The command lines of the AAC encoders that run as command-line tools. Each fills its tool
// row's template for `target`, the file the encoder is to write, and changes nothing.
#include <array>
#include <string>

#include "engine/JobRecord.h"
#include "engine/ToolRows.h"
#include "engine/ToolSettings.h"

namespace tavrix {

// naacenc VBR presets, indexed by job.aacPresetIndex.
inline constexpr std::array<const char*, 8> NaacencPresetNames = {
    "tape", "radio", "internet", "streaming", "normal", "extreme", "audiophile", "transcoding",
};

// faac; the object type by the encoder's place in its row.
std::string BuildFaacCommand(const ToolRow& row, const JobRecord& job, const std::string& target,
                             const ToolSettings& settings);
// neroAacEnc; the profile by the encoder's place in its row.
std::string BuildNeroAacCommand(const ToolRow& row, const JobRecord& job, const std::string& target,
                                const ToolSettings& settings);
// enc_aacplus; the profile by the encoder's place in its row.
std::string BuildAacPlusCommand(const ToolRow& row, const JobRecord& job, const std::string& target,
                                const ToolSettings& settings);
// naacenc (a job made while the encoder list showed no selection).
std::string BuildNaacencCommand(const ToolRow& row, const JobRecord& job, const std::string& target,
                                const ToolSettings& settings);

}  // namespace tavrix
