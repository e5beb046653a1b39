// Edits an iTunes XML preference file made of arbitrary bytes with a setting taken from the first
// bytes. A failed edit writes nothing; a made edit keeps the text up to the dictionary it edits,
// and editing its result again with the same setting changes nothing. The stand-in's reader
// reads any text, and reads from a new store edited with the setting what the edit wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "aac/ItunesXmlStore.h"
#include "platform/ItunesStandIn.h"
#include "platform/ItunesStoreReader.h"

namespace {

constexpr int kRates[] = {0, 44100, 48000, 22050};
constexpr int kKbps[] = {8, 16, 64, 128, 192, 320, 1000};
constexpr std::size_t kSettingBytes = 5;

tavrix::JobRecord JobFrom(const uint8_t* data) {
  tavrix::JobRecord job;
  job.bitrateMode = data[0] % 3 - 1;
  job.channelMode = data[1] % 4 - 1;
  const int kbps = kKbps[data[2] % std::size(kKbps)];
  job.itunesBitrate = job.itunesMonoBitrate = job.itunesVbrBitrate = kbps;
  job.itunesSampleRate = kRates[data[3] % std::size(kRates)];
  job.optionChecked = data[4] & 1;
  return job;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kSettingBytes) return 0;
  const tavrix::JobRecord job = JobFrom(data);
  const std::string_view text(reinterpret_cast<const char*>(data + kSettingBytes), size - kSettingBytes);

  (void)tavrix::ReadItunesCustomSetting(text);
  const tavrix::ItunesXmlEdit fresh = tavrix::EditItunesXmlText(tavrix::EmptyItunesStore(), job);
  const auto read = tavrix::ReadItunesCustomSetting(fresh.text);
  if (fresh.result != 0 || !read || read->vbr != (job.bitrateMode == 0)) std::abort();

  const tavrix::ItunesXmlEdit edit = tavrix::EditItunesXmlText(text, job);
  if (edit.changed) (void)tavrix::ReadItunesCustomSetting(edit.text);
  if (edit.result != 0) {
    if (edit.changed || !edit.text.empty()) std::abort();
    return 0;
  }
  if (!edit.changed) return 0;

  const std::size_t prefs = text.find("User Preferences");
  const std::size_t dict = text.find("<dict>", prefs);
  if (prefs == std::string_view::npos || dict == std::string_view::npos) std::abort();
  const std::size_t kept = dict + 6;
  if (edit.text.compare(0, kept, text.substr(0, kept)) != 0) std::abort();

  const tavrix::ItunesXmlEdit again = tavrix::EditItunesXmlText(edit.text, job);
  if (again.result != 0 || again.changed) std::abort();
  return 0;
}
