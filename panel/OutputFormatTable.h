#pragma once
// The output format list (control 1003) and the internal format number behind each entry.
#include <array>

#include "engine/OutputFormat.h"

namespace tavrix {

struct OutputFormatEntry {
  const char* label;  // the item of 1003
  OutputFormatId id;
};

// In the order of the list; the position is what the setting Type stores.
inline constexpr std::array<OutputFormatEntry, 14> outputFormats{{
    {"AAC", kFormatAac},
    {"MP4", kFormatMp4},
    {"APE", kFormatApe},
    {"FLAC", kFormatFlac},
    {"MP2", kFormatMp2},
    {"MP3", kFormatMp3},
    {"MPC", kFormatMpc},
    {"OFR", kFormatOfr},
    {"OGG", kFormatOgg},
    {"TTA", kFormatTta},
    {"WAV", kFormatWav},
    {"WMA", kFormatWma},
    {"WV", kFormatWv},
    {"OPUS", kFormatOpus},
}};

// The format id of a list index; any index outside the list (-1 for none) maps to itself.
int FormatIdFromIndex(int index);

}  // namespace tavrix
