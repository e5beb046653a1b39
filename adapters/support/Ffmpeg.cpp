#include "adapters/support/Ffmpeg.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "adapters/support/AdapterSupport.h"
#include "adapters/support/FfmpegRun.h"
#include "adapters/support/WavLayout.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace tavrix::adapters {

namespace {

struct PcmCodec {
  int bits;
  const char* codec;
};
constexpr std::array<PcmCodec, 4> kPcmCodecs{{
    {8, "pcm_u8"},
    {16, "pcm_s16le"},
    {24, "pcm_s24le"},
    {32, "pcm_s32le"},
}};

struct SampleFormatBits {
  const char* name;
  int bits;
};
// ffmpeg's sample formats of the integer decoders, planar or not.
constexpr std::array<SampleFormatBits, 6> kSampleFormatBits{{
    {"u8", 8},
    {"u8p", 8},
    {"s16", 16},
    {"s16p", 16},
    {"s32", 32},
    {"s32p", 32},
}};

}  // namespace

const char* PcmCodecOfBits(int bits) {
  const auto pcm = std::find_if(kPcmCodecs.begin(), kPcmCodecs.end(),
                                [bits](const PcmCodec& codec) { return codec.bits == bits; });
  return pcm == kPcmCodecs.end() ? nullptr : pcm->codec;
}

std::string PcmCodecFor(const std::string& ffprobeOutput) {
  int rawBits = 0;
  int formatBits = 0;
  std::istringstream lines(ffprobeOutput);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "bits_per_raw_sample") {
      rawBits = std::atoi(value.c_str());
    } else if (key == "sample_fmt") {
      const auto format = std::find_if(kSampleFormatBits.begin(), kSampleFormatBits.end(),
                                       [&value](const SampleFormatBits& f) { return value == f.name; });
      if (format != kSampleFormatBits.end()) formatBits = format->bits;
    }
  }
  for (int bits : {rawBits, formatBits}) {
    const auto pcm = std::find_if(kPcmCodecs.begin(), kPcmCodecs.end(),
                                  [bits](const PcmCodec& codec) { return codec.bits == bits; });
    if (pcm != kPcmCodecs.end()) return pcm->codec;
  }
  return "pcm_s16le";
}

bool WavHoldsSource(std::string_view adapter, const WavLayout& wav, const std::string& source,
                    std::optional<double> muxedSeconds) {
  if (wav.sampleRate == 0) {
    Say(adapter, "the decoded WAV has no sample rate");
    return false;
  }
  const double seconds = static_cast<double>(wav.Frames()) / wav.sampleRate;
  const std::optional<double> expected = muxedSeconds ? muxedSeconds : DecodedSeconds(source, false);
  if (!expected || seconds + kLengthShortfall >= *expected) return true;
  char text[128];
  std::snprintf(text, sizeof text, "the decoded WAV holds %.3f of %.3f s; it was cut", seconds, *expected);
  Say(adapter, text);
  return false;
}

int FfmpegDecodeToWav(const std::string& adapter, const std::string& src, const std::string& dst,
                      std::optional<int> sourceBits) {
  if (auto refused = RefuseSameFile(adapter, src, dst, kDecodeFailedStatus)) return *refused;
  const char* codec = sourceBits ? PcmCodecOfBits(*sourceBits) : nullptr;
  std::string probed;
  if (codec == nullptr) {
    // The header gave no sample size: ffprobe reads it.
    const CapturedRun probe =
        CaptureTool({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                     "stream=bits_per_raw_sample,sample_fmt", "-of", "default=nw=1", "file:" + src});
    if (!probe) return NotStarted(adapter, "ffprobe", probe.failure);
    if (*probe != 0) return Fail(adapter, "ffprobe cannot read " + src, kDecodeFailedStatus);
    probed = PcmCodecFor(probe.output);
    codec = probed.c_str();
  }

  StagedOutput out(dst);
  if (out.TempPath().empty()) return Fail(adapter, "cannot create a file beside " + dst, kDecodeFailedStatus);
  // Paths through the file: protocol, so that no name is read as another protocol.
  std::optional<double> muxed;
  const ToolExit status =
      RunFfmpeg({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", "file:" + src, "-map", "0:a:0", "-c:a",
                 codec, "-fflags", "+bitexact", "-flags", "+bitexact", "-f", "wav", "file:" + out.TempPath()},
                {}, &muxed);
  if (!status) return NotStarted(adapter, "ffmpeg", status.failure);
  if (*status != 0) return Fail(adapter, "ffmpeg could not decode " + src, ToolFailed(*status));

  const std::optional<WavLayout> layout = ReadWavLayout(out.TempPath());
  if (!layout) return Fail(adapter, "ffmpeg wrote no PCM WAV", kDecodeFailedStatus);
  if (!WavHoldsSource(adapter, *layout, src, muxed)) return kDecodeFailedStatus;
  if (layout->Extensible()) {
    // ffmpeg marks every sample size above 16 bits extensible; the decoders it stands in for
    // write plain PCM, which every encoder after them reads.
    ScratchFile plain(FolderPart(dst), "wav");
    if (plain.Path().empty() || !WritePlainPcm(out.TempPath(), *layout, plain.Path()) ||
        !ReplaceFile(plain.Path(), out.TempPath()))
      return Fail(adapter, "cannot rewrite the decoded WAV", kDecodeFailedStatus);
    plain.Release();
  }
  if (!out.Commit()) return Fail(adapter, "ffmpeg wrote no output", kDecodeFailedStatus);
  return 0;
}

}  // namespace tavrix::adapters
