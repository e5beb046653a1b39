#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/OutputCheck.h"
#include "engine/ResultCodes.h"
#include "engine/ToolRuns.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ToolOutputFiles.h"
#include "tools/DecodeRecipe.h"
#include "tools/DecoderCommands.h"
#include "tools/Decoders.h"
#include "tools/WavHeader.h"

namespace tavrix {

namespace {

constexpr std::uint32_t kWmaMinimum = 50;

// Offsets in the WAVEFORMATEX layout of WmaSourceFormat.
constexpr std::size_t kChannelsAt = 2;
constexpr std::size_t kSamplesPerSecondAt = 4;
constexpr std::size_t kBitsPerSampleAt = 14;

std::uint32_t ReadLittle(const WaveFormatBlock& block, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = 0; i < size; ++i) v |= std::uint32_t{block[at + i]} << (8 * i);
  return v;
}

void WriteLittle(WaveFormatBlock& block, std::size_t at, int size, std::uint32_t v) {
  for (int i = 0; i < size; ++i) block[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The source's format brought within what wmadec is asked for (at most 16 bits, 2 channels,
// 48000 Hz; a multiple of 44100 above that becomes 44100), written back into the block. Nothing
// when the block names no channels.
std::optional<WavPcmFormat> ClampSourceFormat(WaveFormatBlock& block) {
  const std::uint32_t channels = ReadLittle(block, kChannelsAt, 2);
  if (channels == 0) return std::nullopt;
  WavPcmFormat format;
  format.channels = static_cast<std::uint16_t>(std::min<std::uint32_t>(channels, 2));
  format.bitsPerSample =
      static_cast<std::uint16_t>(std::min<std::uint32_t>(ReadLittle(block, kBitsPerSampleAt, 2), 16));
  format.samplesPerSecond = ReadLittle(block, kSamplesPerSecondAt, 4);
  if (format.samplesPerSecond > 48000)
    format.samplesPerSecond = format.samplesPerSecond % 44100 == 0 ? 44100 : 48000;
  WriteLittle(block, kChannelsAt, 2, format.channels);
  WriteLittle(block, kSamplesPerSecondAt, 4, format.samplesPerSecond);
  WriteLittle(block, kBitsPerSampleAt, 2, format.bitsPerSample);
  return format;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A FIFO the tool writes its standard output to, drained by a thread into the temporary WAV
// behind its header, so the samples are written to disk once.
class SampleSink {
 public:
  SampleSink(const SampleSink&) = delete;
  SampleSink& operator=(const SampleSink&) = delete;

  // Nothing when no FIFO can be made.
  static std::unique_ptr<SampleSink> Start(int targetFd) {
    std::string path;
    for (int attempt = 0; attempt < 10 && path.empty(); ++attempt) {
      std::string name = SiblingTempName(AddSeparator(TempFolder()) + "tavrix-wmadec");
      if (mkfifo(name.c_str(), 0600) == 0)
        path = std::move(name);
      else if (errno != EEXIST)
        return nullptr;
    }
    if (path.empty()) return nullptr;
    // Both ends held open: reads wait for the tool instead of seeing the end at once.
    const int readFd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int holdFd = readFd < 0 ? -1 : open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (holdFd < 0) {
      if (readFd >= 0) close(readFd);
      unlink(path.c_str());
      return nullptr;
    }
    return std::unique_ptr<SampleSink>(new SampleSink(std::move(path), readFd, holdFd, targetFd));
  }

  ~SampleSink() {
    Finish();
    unlink(path_.c_str());
  }

  const std::string& path() const { return path_; }

  // Once the tool has ended: drains what is left and stops. True when every byte reached the
  // WAV file.
  bool Finish() {
    if (holdFd_ >= 0) {
      close(holdFd_);
      holdFd_ = -1;
      toolEnded_.store(true);
    }
    if (thread_.joinable()) thread_.join();
    if (readFd_ >= 0) {
      close(readFd_);
      readFd_ = -1;
    }
    return !failed_.load();
  }

 private:
  SampleSink(std::string path, int readFd, int holdFd, int targetFd)
      : path_(std::move(path)), readFd_(readFd), holdFd_(holdFd), targetFd_(targetFd) {
    thread_ = std::thread([this] { Drain(); });
  }

  static std::string TempFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
  }

  void Drain() {
    std::uint8_t buffer[1 << 16];
    for (;;) {
      pollfd ready{readFd_, POLLIN, 0};
      const int polled = poll(&ready, 1, 1000);
      if (polled < 0 && errno == EINTR) continue;
      // A quiet second after the tool ended: a descendant it left behind may hold the FIFO open.
      if (polled == 0) {
        if (toolEnded_.load()) return;
        continue;
      }
      const ssize_t n = read(readFd_, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return;
      // Kept draining after a failed write, so the tool never blocks on a full FIFO.
      if (!failed_.load() && !WriteAll(targetFd_, buffer, static_cast<std::size_t>(n))) failed_.store(true);
    }
  }

  std::string path_;
  int readFd_;
  int holdFd_;
  int targetFd_;
  std::atomic<bool> toolEnded_{false};
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

// Sets the RIFF and data sizes from the file's size and writes the header again at its start.
bool PatchWavHeader(int fd, const WavPcmFormat& format) {
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(kWavHeaderSize)) return false;
  const auto dataSize = static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size) - kWavHeaderSize);
  const auto header = BuildWavHeader(format, dataSize);
  return pwrite(fd, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size());
}

// Where no FIFO can be made: the samples go to tmp itself and the header is put in front.
int DecodeWmaThenPrepend(JobRecord& job, StepContext& ctx, const std::string& command,
                         const WavPcmFormat& format) {
  int result = ctx.launcher.Launch(RedirectedRun(command, job.sourcePath)).value_or(kWmadecNotStarted);
  if (result == kOk && !PrependWavHeader(job.sourcePath, format)) result = kWmadecNotStarted;
  return result;
}

}  // namespace

// wmadec writes raw samples to its standard output; the temporary WAV gets its header first (for
// the format asked for; 44100 Hz 16-bit stereo when the source's format is not known), then the
// samples, then the header again with the sizes.
int DecodeWma(JobRecord& job, StepContext& ctx) {
  if (!OpenSourceSize(job.sourcePath)) return kCannotOpenFile;
  const std::optional<WavPcmFormat> clamped = ClampSourceFormat(ctx.state.WmaSourceFormat);
  const WavPcmFormat format = clamped.value_or(WavPcmFormat{});
  const WmadecOptions options{format.bitsPerSample, static_cast<int>(format.samplesPerSecond),
                              format.channels};
  const std::string command = BuildWmadecCommand(job.sourcePath, clamped ? &options : nullptr);
  if (!CreateToolOutputFile(TempWavPath(job))) return kDecodeError;

  job.sourcePath = TempWavPath(job);
  const int fd = CreateFileNoFollow(job.sourcePath);
  if (fd < 0) return kWmadecNotStarted;
  const auto header = BuildWavHeader(format, 0);
  int result = kWmadecNotStarted;
  if (!WriteAll(fd, header.data(), header.size())) {
    close(fd);
    DeleteFileAt(job.sourcePath);
    return result;
  }
  if (std::unique_ptr<SampleSink> sink = SampleSink::Start(fd)) {
    result = ctx.launcher.Launch(RedirectedRun(command, sink->path())).value_or(kWmadecNotStarted);
    if (!sink->Finish() || !PatchWavHeader(fd, format)) result = kWmadecNotStarted;
    close(fd);
  } else {
    close(fd);
    result = DecodeWmaThenPrepend(job, ctx, command, format);
  }
  return CheckDecoderOutput(job, kWmaMinimum, result);
}

}  // namespace tavrix
