#pragma once
// The command lines of the AAC encoders that run as command-line tools. Each builder fills the
// program part and the argument part (both empty on entry) and appends the output extension to
// job.outputPath; the joined command line is program + arguments.
#include <array>
#include <string>

#include "engine/JobRecord.h"
#include "engine/ToolSettings.h"

namespace tavrix {

// naacenc VBR presets, indexed by job.aacPresetIndex.
inline constexpr std::array<const char*, 8> NaacencPresetNames = {
    "tape", "radio", "internet", "streaming", "normal", "extreme", "audiophile", "transcoding",
};

// faac, encoder numbers 6 to 8.
void BuildFaacCommand(JobRecord& job, std::string& program, std::string& arguments,
                      const ToolSettings& settings);
// neroAacEnc, encoder numbers 10 to 13.
void BuildNeroAacCommand(JobRecord& job, std::string& program, std::string& arguments,
                         const ToolSettings& settings);
// enc_aacplus, encoder numbers 14 to 16.
void BuildAacPlusCommand(JobRecord& job, std::string& program, std::string& arguments,
                         const ToolSettings& settings);
// naacenc, encoder number 5 (a job made while the encoder list showed no selection).
void BuildNaacencCommand(JobRecord& job, std::string& program, std::string& arguments,
                         const ToolSettings& settings);

}  // namespace tavrix
