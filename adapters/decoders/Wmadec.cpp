#include <array>
#include <optional>

#include "adapters/decoders/DecoderAdapters.h"
#include "adapters/support/AdapterSupport.h"
#include "adapters/support/ArgumentNumbers.h"
#include "adapters/support/FfmpegRun.h"

namespace tavrix::adapters {

namespace {

// The raw sample forms wmadec writes, by bits per sample (a WAV's 8-bit samples are unsigned).
struct RawForm {
  int bits;
  const char* codec;
  const char* format;
};
constexpr std::array<RawForm, 2> kRawForms{{{8, "pcm_u8", "u8"}, {16, "pcm_s16le", "s16le"}}};

std::optional<int> Whole(const std::string& text, int lowest, int highest) {
  const std::optional<int> value = WholeNumber(text);
  if (!value || *value < lowest || *value > highest) return std::nullopt;
  return value;
}

}  // namespace

// "<src>", or "-b <bits> -r <rate> -n <channels> <src>"; without the options 16-bit stereo at
// 44100 Hz. The samples go to standard output, which the program sends to its WAV.
int ServeWmadec(const std::vector<std::string>& args, std::string_view adapter) {
  std::optional<int> bits = 16, rate = 44100, channels = 2;
  if (args.size() == 8 && args[1] == "-b" && args[3] == "-r" && args[5] == "-n") {
    bits = Whole(args[2], 1, 32);
    rate = Whole(args[4], 1, 768000);
    channels = Whole(args[6], 1, 8);
  } else if (args.size() != 2) {
    return Usage(adapter, "expected [-b BITS -r RATE -n CHANNELS] SOURCE");
  }
  const RawForm* form = nullptr;
  for (const RawForm& f : kRawForms)
    if (bits && f.bits == *bits) form = &f;
  if (!form || !rate || !channels) return Usage(adapter, "8 or 16 bits, a sample rate and 1 to 8 channels");

  const std::string& source = args.back();
  std::vector<std::string> ffmpeg = FfmpegDecodeArguments(source);
  ffmpeg.insert(ffmpeg.end(), {"-c:a", form->codec, "-ar", std::to_string(*rate), "-ac",
                               std::to_string(*channels), "-f", form->format, "pipe:1"});
  // A write error on standard output (the program's WAV on a full disk) is a failure.
  const ToolExit status = RunFfmpeg(ffmpeg);
  if (!status) return NotStarted(adapter, "ffmpeg", status.failure);
  if (*status != 0) return Fail(adapter, "ffmpeg could not decode " + source, ToolFailed(*status));
  return 0;
}

}  // namespace tavrix::adapters
