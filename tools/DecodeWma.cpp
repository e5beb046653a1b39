#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/OutputCheck.h"
#include "engine/ResultCodes.h"
#include "platform/ToolOutputFiles.h"
#include "tools/DecodeRecipe.h"
#include "tools/DecoderCommands.h"
#include "tools/Decoders.h"
#include "tools/ToolRuns.h"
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

}  // namespace

// wmadec writes raw samples to its standard output; the temporary WAV gets them behind a header
// for the format asked for (44100 Hz 16-bit stereo when the source's format is not known).
int DecodeWma(JobRecord& job, StepContext& ctx) {
  if (!OpenSourceSize(job.sourcePath)) return kCannotOpenFile;
  const std::optional<WavPcmFormat> clamped = ClampSourceFormat(ctx.state.WmaSourceFormat);
  const WavPcmFormat format = clamped.value_or(WavPcmFormat{});
  const WmadecOptions options{format.bitsPerSample, static_cast<int>(format.samplesPerSecond),
                              format.channels};
  const std::string command = BuildWmadecCommand(job.sourcePath, clamped ? &options : nullptr);
  if (!CreateToolOutputFile(TempWavPath(job))) return kDecodeError;

  job.sourcePath = TempWavPath(job);
  const std::optional<int> exitCode = ctx.launcher.Launch(RedirectedRun(command, job.sourcePath));
  int result = exitCode.value_or(kWmadecNotStarted);
  if (result == kOk && !PrependWavHeader(job.sourcePath, format)) result = kWmadecNotStarted;
  return CheckDecoderOutput(job, kWmaMinimum, result);
}

}  // namespace tavrix
