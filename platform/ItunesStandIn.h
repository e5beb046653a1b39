#pragma once
// The stand-in of the iTunes application on this system: it is "installed" wherever its encoder,
// ffmpeg's AAC (LC) encoder, can be found, answers the registry and version look-ups as an
// iTunes of version 7 would, keeps the XML preference store, and converts with the custom AAC
// setting read back from that store.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ItunesStoreReader.h"

namespace tavrix {

inline constexpr std::uint32_t kItunesStandInVersionMS = 7u << 16;
inline constexpr const char* kItunesStandInEncoder = "ffmpeg";
inline constexpr const char* kItunesStandInPackage = "ffmpeg";

// The program the stand-in serves as, ffmpeg's full path; nothing when ffmpeg is not found.
// Once found, the stand-in's preference store is made where it is missing (an installed iTunes
// has one), with an empty "User Preferences" dictionary.
std::optional<std::string> FindItunesStandIn();

// The text of a new preference store.
std::string EmptyItunesStore();

// What the stand-in encodes with when the store holds no custom setting: 128 kbit/s VBR.
ItunesCustomSetting DefaultItunesSetting();

// The encoder's command line for the WAV `source` with `sourceChannels` (0: unknown) into the
// MP4 file `output`.
std::string BuildItunesStandInCommand(const ItunesCustomSetting& setting, int sourceChannels,
                                      const std::string& source, const std::string& output);

// The channel count of a WAV file's format chunk; 0 when it cannot be read.
int WavChannelCount(const std::string& path);

}  // namespace tavrix
