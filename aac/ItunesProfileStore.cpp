#include "aac/ItunesProfileStore.h"

#include <algorithm>

#include "engine/OutputFormat.h"
#include "platform/Profile.h"

namespace tavrix {
namespace {

void PutUint32(ItunesCustomRecord& record, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

template <typename Record>
Record ReadRecord(const char* key, const std::string& prefPath) {
  Record record{};
  if (!GetPrivateProfileStruct(kItunesPreferencesSection, key, record.data(), record.size(), prefPath))
    record.fill(0);
  return record;
}

}  // namespace

void EditItunesProfileStore(const JobRecord& job, const std::string& prefPath) {
  const auto kbps = static_cast<std::uint32_t>(ItunesKbps(job));
  ItunesCustomRecord custom = ReadRecord<ItunesCustomRecord>(kItunesCustomKey, prefPath);
  PutUint32(custom, 4, kbps * 500);
  PutUint32(custom, 8, kbps * 1000);
  PutUint32(custom, 12, static_cast<std::uint32_t>(job.channelMode));
  PutUint32(custom, 16, static_cast<std::uint32_t>(job.itunesSampleRate));
  PutUint32(custom, 20, job.optionChecked != 0 ? kProfileStoreVoiceOn : 0);
  PutUint32(custom, 24, job.bitrateMode == kModeVbr ? 1 : 0);
  WritePrivateProfileStruct(kItunesPreferencesSection, kItunesCustomKey, custom.data(), custom.size(),
                            prefPath);

  ItunesEncoderRecord encoder = ReadRecord<ItunesEncoderRecord>(kItunesEncoderKey, prefPath);
  std::copy(kItunesCustomName.begin(), kItunesCustomName.end(), encoder.begin() + 4);
  WritePrivateProfileStruct(kItunesPreferencesSection, kItunesEncoderKey, encoder.data(), encoder.size(),
                            prefPath);
}

}  // namespace tavrix
