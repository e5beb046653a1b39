#include "adapters/replaygain/LevelWav.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adapters/replaygain/LevelPcm.h"
#include "adapters/replaygain/PcmLoudness.h"
#include "adapters/replaygain/PcmWav.h"
#include "adapters/replaygain/Requantizer.h"
#include "adapters/replaygain/Sndfile.h"
#include "adapters/replaygain/TrackGain.h"
#include "adapters/support/AdapterSupport.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace tavrix::adapters {

namespace {

struct SndFileCloser {
  void operator()(SNDFILE* file) const { Sndfile()->close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, SndFileCloser>;

struct SampleKind {
  int subtype;
  int bits;  // 0: floating point
};

constexpr std::array<SampleKind, 6> kSampleKinds{{
    {SF_FORMAT_PCM_U8, 8},
    {SF_FORMAT_PCM_16, 16},
    {SF_FORMAT_PCM_24, 24},
    {SF_FORMAT_PCM_32, 32},
    {SF_FORMAT_FLOAT, 0},
    {SF_FORMAT_DOUBLE, 0},
}};

constexpr std::array<int, 4> kWaveContainers{SF_FORMAT_WAV, SF_FORMAT_WAVEX, SF_FORMAT_RF64, SF_FORMAT_W64};

constexpr sf_count_t kChunkFrames = 8192;

const SampleKind* KindOf(const SF_INFO& info) {
  bool wave = false;
  for (int container : kWaveContainers) wave = wave || (info.format & SF_FORMAT_TYPEMASK) == container;
  if (!wave) return nullptr;
  const auto* kind = std::find_if(std::begin(kSampleKinds), std::end(kSampleKinds), [&](const SampleKind& k) {
    return (info.format & SF_FORMAT_SUBMASK) == k.subtype;
  });
  return kind == std::end(kSampleKinds) ? nullptr : kind;
}

// "wavegain.tmp", made here exclusively: a stale file or a link in its place is removed (never
// followed) and the name taken afresh.
int CreateTempFile(const std::string& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
    if (unlink(path.c_str()) != 0) return -1;
  }
  return -1;
}

// wavegain writes "wavegain.tmp" in its current folder (the program gives each of several
// workers a folder of its own there); beside the WAV when the current folder is on another file
// system, so that the rename over the WAV stays one step.
std::string TempPathFor(const std::string& wav) {
  struct stat here {};
  struct stat there {};
  const std::string folder = FolderPart(wav);
  if (stat(".", &here) == 0 && stat(folder.empty() ? "." : folder.c_str(), &there) == 0 &&
      here.st_dev == there.st_dev)
    return kWavegainTempName;
  return folder + kWavegainTempName;
}

// The temporary file, removed unless it was renamed over the WAV.
class TempFile {
 public:
  explicit TempFile(std::string path) : path_(std::move(path)), fd_(CreateTempFile(path_)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) close(fd_);
    if (created_ && !renamed_) unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // Gives it the WAV's permissions, then renames it over `wav`. Not forced to disk first: what is
  // levelled is the run's own intermediate WAV, which a crash of the machine loses anyway.
  bool ReplaceOver(const std::string& wav, mode_t mode) {
    if (fchmod(fd_, mode) != 0) return false;
    const int written = fd_;
    fd_ = -1;
    if (close(written) != 0) return false;
    renamed_ = ReplaceFile(path_, wav);
    return renamed_;
  }

 private:
  std::string path_;
  int fd_;
  bool created_ = fd_ >= 0;
  bool renamed_ = false;
};

// Copies every frame from `in` to `out` at `scale`, through the limiter when asked, requantised
// to the file's sample size. False when a read or write falls short.
bool CopyLevelled(const SndfileApi& sf, SNDFILE* in, SNDFILE* out, const SF_INFO& info,
                  const SampleKind& kind, double scale, const WavegainRequest& request) {
  const auto channels = static_cast<std::size_t>(info.channels);
  sf_count_t total = 0;
  if (kind.bits == 0) {
    std::vector<double> samples(static_cast<std::size_t>(kChunkFrames) * channels);
    for (sf_count_t frames; (frames = sf.readfDouble(in, samples.data(), kChunkFrames)) > 0;
         total += frames) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * channels; ++i) {
        samples[i] *= scale;
        if (request.limiter) samples[i] = Limited(samples[i]);
      }
      if (sf.writefDouble(out, samples.data(), frames) != frames) return false;
    }
  } else {
    Requantizer requantizer(kind.bits, request.dither, info.channels);
    const int shift = 32 - kind.bits;
    std::vector<int> samples(static_cast<std::size_t>(kChunkFrames) * channels);
    for (sf_count_t frames; (frames = sf.readfInt(in, samples.data(), kChunkFrames)) > 0; total += frames) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * channels; ++i) {
        double sample = std::ldexp(static_cast<double>(samples[i]), -31) * scale;
        if (request.limiter) sample = Limited(sample);
        const std::int32_t whole = requantizer.Next(sample, static_cast<int>(i % channels));
        samples[i] = static_cast<int>(static_cast<std::uint32_t>(whole) << shift);
      }
      if (sf.writefInt(out, samples.data(), frames) != frames) return false;
    }
  }
  return sf.error(in) == SF_ERR_NO_ERROR && total == info.frames;
}

// The whole file mapped for reading, both passes taking it from the page cache.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      void* at =
          mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (at != MAP_FAILED) {
        bytes_ = {static_cast<const std::uint8_t*>(at), static_cast<std::size_t>(st.st_size)};
        mode_ = st.st_mode & 07777;
      }
    }
    close(fd);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() {
    if (!bytes_.empty()) munmap(const_cast<std::uint8_t*>(bytes_.data()), bytes_.size());
  }
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  mode_t mode() const { return mode_; }

 private:
  std::span<const std::uint8_t> bytes_;
  mode_t mode_ = 0;
};

void PrintGain(const std::string& wav, double trackGain, const WavegainRequest& request) {
  std::printf("%s: track gain %+.2f dB, applying %+.2f dB\n", wav.c_str(), trackGain,
              request.apply ? trackGain + request.extraGainDb : 0.0);
  std::fflush(stdout);
}

// 16- and 24-bit PCM, mono or stereo: measured and levelled from the integers in place.
int LevelPcmWav(const PcmWav& pcm, mode_t mode, const WavegainRequest& request, std::string_view adapter) {
  const double loudness = PcmLoudness(pcm);
  const double trackGain = std::isfinite(loudness) ? kReferenceLoudness - loudness : 0.0;  // 0: silence
  PrintGain(request.wav, trackGain, request);
  if (!request.apply) return 0;
  TempFile temp(TempPathFor(request.wav));
  if (temp.fd() < 0)
    return Fail(adapter, "cannot create " + temp.path() + ": " + std::strerror(errno), kWavegainFailedStatus);
  if (!WriteLevelledPcm(temp.fd(), pcm, std::pow(10.0, (trackGain + request.extraGainDb) / 20.0), request))
    return Fail(adapter, "cannot write " + temp.path() + " whole: " + std::strerror(errno),
                kWavegainFailedStatus);
  if (!temp.ReplaceOver(request.wav, mode))
    return Fail(adapter, "cannot replace " + request.wav + ": " + std::strerror(errno),
                kWavegainFailedStatus);
  return 0;
}

}  // namespace

int LevelWav(const WavegainRequest& request, std::string_view adapter) {
  const MappedFile file(request.wav);
  if (const std::optional<PcmWav> pcm = ParsePcmWav(file.bytes()))
    return LevelPcmWav(*pcm, file.mode(), request, adapter);
  return LevelWavThroughLibsndfile(request, adapter);
}

bool UnshareWav(const std::string& wav) {
  struct stat st {};
  if (stat(wav.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink <= 1) return true;
  return CopyFileOver(wav, wav);
}

int LevelWavThroughLibsndfile(const WavegainRequest& request, std::string_view adapter) {
  const std::string& wav = request.wav;
  const SndfileApi* api = Sndfile();
  if (api == nullptr)
    return Fail(adapter, std::string("cannot load libsndfile: ") + dlerror(), kWavegainFailedStatus);
  const SndfileApi& sf = *api;
  SF_INFO info{};
  SndFile in(sf.open(wav.c_str(), SFM_READ, &info));
  if (!in) return Fail(adapter, "cannot read " + wav + ": " + sf.strerror(nullptr), kWavegainFailedStatus);
  const SampleKind* kind = KindOf(info);
  if (kind == nullptr) return Fail(adapter, wav + " is not a PCM WAV file", kWavegainFailedStatus);

  const std::optional<double> trackGain = MeasureTrackGain(sf, in.get(), info);
  if (!trackGain) return Fail(adapter, "cannot measure the loudness of " + wav, kWavegainFailedStatus);
  const double gainDb = *trackGain + request.extraGainDb;
  PrintGain(wav, *trackGain, request);
  if (!request.apply) return 0;

  struct stat wavStat {};
  if (stat(wav.c_str(), &wavStat) != 0 || sf.seek(in.get(), 0, SEEK_SET) != 0)
    return Fail(adapter, "cannot read " + wav + " again", kWavegainFailedStatus);

  TempFile temp(TempPathFor(wav));
  if (temp.fd() < 0)
    return Fail(adapter, "cannot create " + temp.path() + ": " + std::strerror(errno), kWavegainFailedStatus);
  SF_INFO outInfo{};
  outInfo.samplerate = info.samplerate;
  outInfo.channels = info.channels;
  outInfo.format = info.format;
  SNDFILE* out = sf.openFd(temp.fd(), SFM_WRITE, &outInfo, SF_FALSE);
  if (out == nullptr)
    return Fail(adapter, "cannot write " + temp.path() + ": " + sf.strerror(nullptr), kWavegainFailedStatus);
  sf.command(out, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  std::vector<int> channelMap(static_cast<std::size_t>(info.channels));
  const int mapBytes = static_cast<int>(channelMap.size() * sizeof(int));
  if (sf.command(in.get(), SFC_GET_CHANNEL_MAP_INFO, channelMap.data(), mapBytes) == SF_TRUE)
    sf.command(out, SFC_SET_CHANNEL_MAP_INFO, channelMap.data(), mapBytes);

  const bool copied = CopyLevelled(sf, in.get(), out, info, *kind, std::pow(10.0, gainDb / 20.0), request);
  const int closed = sf.close(out);
  if (!copied || closed != 0)
    return Fail(adapter, "cannot write " + temp.path() + " whole", kWavegainFailedStatus);
  if (!temp.ReplaceOver(wav, wavStat.st_mode & 07777))
    return Fail(adapter, "cannot replace " + wav + ": " + std::strerror(errno), kWavegainFailedStatus);
  return 0;
}

}  // namespace tavrix::adapters
