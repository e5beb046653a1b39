#include "tools/DecodeWma.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/OutputCheck.h"
#include "engine/ResultCodes.h"
#include "engine/ToolRuns.h"
#include "platform/Paths.h"
#include "platform/PrivateNames.h"
#include "tools/DecodeRecipe.h"
#include "tools/DecoderCommands.h"
#include "tools/WavHeader.h"

namespace tavrix {

namespace {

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

// Sets the RIFF and data sizes from the file's size and writes the header again at its start.
bool PatchWavHeader(int fd, const WavPcmFormat& format) {
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(kWavHeaderSize)) return false;
  const auto dataSize = static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size) - kWavHeaderSize);
  const auto header = BuildWavHeader(format, dataSize);
  return pwrite(fd, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size());
}

// The step's own file still stands at `path`: nobody put another in its place while the tool ran.
bool StillOurFile(int fd, const std::string& path) {
  struct stat mine;
  struct stat named;
  return fstat(fd, &mine) == 0 && lstat(path.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
         mine.st_ino == named.st_ino;
}

}  // namespace

// wmadec writes raw samples to its standard output; the temporary WAV gets its header first (for
// the format asked for; 44100 Hz 16-bit stereo when the source's format is not known), the tool
// appends the samples behind it, then the header is written again with the sizes.
int DecodeWma(const DecoderRow& row, JobRecord& job, StepContext& ctx) {
  const std::optional<std::uint32_t> sourceSize = OpenSourceSize(job.sourcePath);
  if (!sourceSize) return kCannotOpenFile;
  const std::optional<WavPcmFormat> clamped = ClampSourceFormat(ctx.state.WmaSourceFormat);
  const WavPcmFormat format = clamped.value_or(WavPcmFormat{});
  const WmadecOptions options{format.bitsPerSample, static_cast<int>(format.samplesPerSecond),
                              format.channels};
  const std::string command = BuildWmadecCommand(job.sourcePath, clamped ? &options : nullptr);
  std::string tmp;
  const int fd = OpenPrivateFile(FolderPart(job.targetBase), ".wav", tmp);
  // A WAV that cannot be made is the tool's own failure; what stands at any name is left alone.
  if (fd < 0) return row.notStartedCode;
  job.sourcePath = tmp;
  const auto header = BuildWavHeader(format, 0);
  int result = row.notStartedCode;
  if (WriteAll(fd, header.data(), header.size())) {
    const std::optional<int> exitCode = ctx.launcher.Launch(AppendingRun(command, job.sourcePath));
    if (exitCode) result = JudgedExitCode(row.exitRule, *exitCode);
    if (!StillOurFile(fd, job.sourcePath) || !PatchWavHeader(fd, format)) result = row.notStartedCode;
  }
  close(fd);
  return CheckDecoderOutput(job, row.minimum.For(*sourceSize), result);
}

}  // namespace tavrix
