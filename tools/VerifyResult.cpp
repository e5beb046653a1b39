#include "tools/VerifyResult.h"

#include <cmath>
#include <string_view>

#include "engine/ResultCodes.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tools/DecodeRecipe.h"
#include "tools/Decoders.h"
#include "tools/ResultLength.h"

namespace tavrix {
namespace {

using DecodeStep = int (*)(JobRecord& job, StepContext& ctx);

struct ResultDecoder {
  std::string_view extension;
  DecodeStep decode;      // null: the result is a WAV, measured as it is
  double paddingSeconds;  // how far the encoder's delay and padding may move the length
};

// The decoders the worker's routes use for each extension.
constexpr ResultDecoder kResultDecoders[] = {
    {"wav", nullptr, 0.0},        {"flac", DecodeFlac, 0.0},    {"wv", DecodeWavPack, 0.0},
    {"ape", DecodeApe, 0.0},      {"tta", DecodeTta, 0.0},      {"ofr", DecodeOfr, 0.0},
    {"mp3", DecodeMp3, 0.1},      {"mp2", DecodeBeSweet, 0.1},  {"ogg", DecodeOgg, 0.05},
    {"mpc", DecodeMpc, 0.1},      {"aac", DecodeAacFaad, 0.15}, {"m4a", DecodeAacFaad, 0.15},
    {"mp4", DecodeAacFaad, 0.15}, {"wma", DecodeWma, 0.2},      {"opus", DecodeOpus, 0.05},
};
constexpr double kRounding = 0.002;

const ResultDecoder* DecoderFor(std::string_view extension) {
  for (const ResultDecoder& row : kResultDecoders)
    if (EqualsNoCase(row.extension, extension)) return &row;
  return nullptr;
}

// The written result decoded into a private WAV beside it (removed again) and measured.
std::optional<WavLength> DecodedLength(const ResultDecoder& row, const JobRecord& job, StepContext& ctx) {
  const std::string& written = WrittenResult(job);
  if (row.decode == nullptr) return MeasureWavAudio(written);
  JobRecord verify = job;
  verify.sourcePath = written;
  verify.sourceExt = ExtensionOf(FileNamePart(job.outputPath));
  DecodeStep decode = row.decode;
  if (job.mp4Decoder != 0 && (EqualsNoCase(verify.sourceExt, "m4a") || EqualsNoCase(verify.sourceExt, "mp4")))
    decode = DecodeAacNero;
  const int code = decode(verify, ctx);
  std::optional<WavLength> length;
  if (code == kOk) length = MeasureWavAudio(verify.sourcePath);
  // The decoder points sourcePath at its own WAV once it has made it; before that it names the
  // result, which stays.
  if (verify.sourcePath != written) DeleteFileAt(verify.sourcePath);
  return length;
}

}  // namespace

int VerifyResult(const JobRecord& job, StepContext& ctx) {
  // Where the audio given cannot be measured the length cannot be compared: that is enough only
  // while the source stays.
  const int unknown = job.deleteSource != 0 ? kResultNotVerified : kOk;
  if (job.givenFrames == 0 || job.givenRate == 0) return unknown;
  const ResultDecoder* row = DecoderFor(ExtensionOf(FileNamePart(job.outputPath)));
  if (row == nullptr) return unknown;
  const WavLength given{job.givenFrames, job.givenRate};
  // Where the result's own frames tell its length no decoder runs; a result longer than its input
  // by the encoder's padding and a frame is no loss, so only a shortfall counts there.
  if (const std::optional<WavLength> read = ReadResultLength(WrittenResult(job), row->extension)) {
    if (read->frames == 0) return kResultNotVerified;
    return given.Seconds() - read->Seconds() <= row->paddingSeconds + kRounding ? kOk : kResultNotVerified;
  }
  const std::optional<WavLength> decoded = DecodedLength(*row, job, ctx);
  if (!decoded || decoded->frames == 0) return kResultNotVerified;
  const double difference = std::fabs(decoded->Seconds() - given.Seconds());
  return difference <= row->paddingSeconds + kRounding ? kOk : kResultNotVerified;
}

}  // namespace tavrix
