#pragma once
// iTunes' stored AAC encoder setting: the two records, where they live and the values the job
// puts into them.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/JobRecord.h"
#include "platform/ItunesStore.h"

namespace tavrix {

// ItunesEncoderRecord and ItunesCustomRecord.
inline constexpr std::size_t kItunesEncoderRecordSize = 340;
inline constexpr std::size_t kItunesCustomRecordSize = 100;
using ItunesEncoderRecord = std::array<std::uint8_t, kItunesEncoderRecordSize>;
using ItunesCustomRecord = std::array<std::uint8_t, kItunesCustomRecordSize>;

// Bytes 4 to 11 of the encoder record: the length-prefixed name "Custom" and a zero byte.
inline constexpr std::array<std::uint8_t, 8> kItunesCustomName = {6, 'C', 'u', 's', 't', 'o', 'm', 0};

// The bit rate in kbit/s: a CBR mono rate is doubled, a VBR one is not.
int ItunesKbps(const JobRecord& job);

}  // namespace tavrix
