/*
 * Turns a custom AAC setting into an ffmpeg command line and supplies what goes with it: the
 * encoder's path, a fallback setting and the source's channel count. The WAV header is read before
 * the command is built, because the channel count picks both the rate and the quality scale when
 * the setting leaves channels open. Looking up the encoder also creates the preference store, and
 * a failure there does not change the path returned.
 */
#include "platform/ItunesStandIn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <fstream>

#include "platform/CommandLine.h"
#include "platform/ItunesStore.h"
#include "platform/Paths.h"
#include "platform/ProgramSearch.h"

namespace tavrix {
namespace {

// ffmpeg's quality scale tracks the asked rate at about 125 kbit/s per step for two channels and
// 95 for one; below 0.1 it writes no usable stream, above 1.6 it adds nothing.
constexpr double kStereoKbpsPerQuality = 125.0;
constexpr double kMonoKbpsPerQuality = 95.0;
constexpr double kLowestQuality = 0.1;
constexpr double kHighestQuality = 1.6;
// From this rate per channel on, ffmpeg's own low-pass would hold the stream well below the rate
// asked; iTunes keeps the full band there.
constexpr std::uint32_t kFullBandPerChannel = 96000;
constexpr const char* kFullBandCutoff = "20000";

// The folders of `path`, made where missing (private to the user).
bool MakeFoldersFor(const std::string& path) {
  const std::string folder = FolderPart(path);
  // Starts past the root separator and makes each prefix in turn: "/a/b/" gives "/a", then "/a/b".
  for (std::size_t at = 1; at < folder.size(); ++at) {
    if (folder[at] != kPathSeparator) continue;
    const std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Made once, never over a file that stands there.
void MakeStoreWhereMissing(const std::string& path) {
  if (access(path.c_str(), F_OK) == 0 || !MakeFoldersFor(path)) return;
  // If another process makes the store after the check above, O_EXCL fails here and its file
  // stays.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string text = EmptyItunesStore();
  // A short write counts as failure; the partial file is removed so that a later look-up can make
  // it again.
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  if (!written) unlink(path.c_str());
}

std::string Quality(double value) {
  char text[16];
  // to_chars ignores the locale, so the decimal mark is a point: 1.024 gives "1.02".
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr;
  return std::string(text, end);
}

// A setting of 1 or 2 wins; otherwise the source's count stands, and an unknown one counts as
// stereo.
int OutputChannels(const ItunesCustomSetting& setting, int sourceChannels) {
  if (setting.channels == 1 || setting.channels == 2) return static_cast<int>(setting.channels);
  return sourceChannels > 0 ? sourceChannels : 2;
}

// Little-endian, at most four bytes: 44 AC 00 00 gives 44100.
std::uint32_t Le(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  return value;
}

}  // namespace

std::string EmptyItunesStore() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
         "\t<key>" +
         std::string(kItunesPreferencesSection) + "</key>\n\t<dict>\n\t</dict>\n</dict>\n</plist>\n";
}

std::optional<std::string> FindItunesStandIn() {
  ProgramSearch search;
  std::optional<std::string> encoder = search.Find(kItunesStandInEncoder);
  if (!encoder) return std::nullopt;
  if (const std::optional<std::string> store = ItunesStoreFile(kItunesXmlStorePath))
    MakeStoreWhereMissing(*store);
  return encoder;
}

ItunesCustomSetting DefaultItunesSetting() {
  ItunesCustomSetting setting;
  setting.bitRate = 128000;
  setting.vbr = true;
  return setting;
}

std::string BuildItunesStandInCommand(const ItunesCustomSetting& setting, int sourceChannels,
                                      const std::string& source, const std::string& output) {
  const int channels = OutputChannels(setting, sourceChannels);
  // With -n ffmpeg refuses to overwrite, so `output` must not exist yet. The "file:" prefix keeps
  // a colon in a name from being read as a protocol.
  std::string command = std::string(kItunesStandInEncoder) + " -nostdin -v error -n -i " +
                        Quoted("file:" + source) + " -map 0:a:0 -map_metadata -1 -c:a aac -profile:a aac_low";
  // The stored rate is for two channels: a mono stream gets half of it.
  const std::uint32_t rate = channels == 1 ? setting.bitRate / 2 : setting.bitRate;
  if (setting.vbr) {
    const double perQuality = channels == 1 ? kMonoKbpsPerQuality : kStereoKbpsPerQuality;
    // At 128000 stereo gets 128 / 125, written 1.02; mono gets 64 / 95, written 0.67.
    const double quality = std::clamp(rate / 1000.0 / perQuality, kLowestQuality, kHighestQuality);
    command += " -q:a " + Quality(quality);
  } else {
    command += " -b:a " + std::to_string(rate);
    // More than two channels divide as two, so 192000 reaches the limit for stereo, and for mono
    // after halving.
    if (rate / static_cast<std::uint32_t>(std::min(channels, 2)) >= kFullBandPerChannel)
      command += std::string(" -cutoff ") + kFullBandCutoff;
  }
  if (setting.channels == 1 || setting.channels == 2) command += " -ac " + std::to_string(setting.channels);
  if (setting.sampleRate != 0) command += " -ar " + std::to_string(setting.sampleRate);
  return command + " -f ipod " + Quoted("file:" + output);
}

int WavChannelCount(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return 0;
  if (std::string(riff.begin(), riff.begin() + 4) != "RIFF" ||
      std::string(riff.begin() + 8, riff.end()) != "WAVE")
    return 0;
  std::array<unsigned char, 8> chunk{};
  while (in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
    const std::uint32_t size = Le(chunk.data() + 4, 4);
    if (std::string(chunk.begin(), chunk.begin() + 4) == "fmt ") {
      std::array<unsigned char, 4> format{};
      if (size < format.size() || !in.read(reinterpret_cast<char*>(format.data()), format.size())) return 0;
      // The count follows the two-byte format tag.
      return static_cast<int>(Le(format.data() + 2, 2));
    }
    // Chunks are padded to even length: a size of 5 skips 6 bytes.
    in.seekg(size + (size & 1), std::ios::cur);
  }
  return 0;
}

}  // namespace tavrix
