#pragma once
// The version 6 preference store: the two records in a private-profile file, section
// "User Preferences".
#include <string>

#include "aac/ItunesRecords.h"

namespace tavrix {

// Offset 20 of the custom record for voice optimisation in this store.
inline constexpr std::uint32_t kProfileStoreVoiceOn = 1;

// Writes the job's setting into the custom record and selects it in the encoder record. A record
// that cannot be read starts all zero; failures are not reported (the conversion runs anyway).
void EditItunesProfileStore(const JobRecord& job, const std::string& prefPath);

}  // namespace tavrix
