#include "tools/VerifyResult.h"

#include <cmath>
#include <string_view>

#include "engine/ResultCodes.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tools/DecodeRecipe.h"
#include "tools/Decoders.h"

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
constexpr const char* kVerifySuffix = ".verify";

const ResultDecoder* DecoderFor(std::string_view extension) {
  for (const ResultDecoder& row : kResultDecoders)
    if (EqualsNoCase(row.extension, extension)) return &row;
  return nullptr;
}

std::optional<WavLength> DecodedLength(const ResultDecoder& row, const JobRecord& job, StepContext& ctx) {
  if (row.decode == nullptr) return MeasureWavAudio(job.outputPath);
  JobRecord verify = job;
  verify.sourcePath = job.outputPath;
  verify.sourceExt = ExtensionOf(FileNamePart(job.outputPath));
  verify.targetBase = job.targetBase + kVerifySuffix;
  DecodeStep decode = row.decode;
  if (job.mp4Decoder != 0 && (EqualsNoCase(verify.sourceExt, "m4a") || EqualsNoCase(verify.sourceExt, "mp4")))
    decode = DecodeAacNero;
  const int code = decode(verify, ctx);
  std::optional<WavLength> length;
  if (code == kOk) length = MeasureWavAudio(verify.sourcePath);
  DeleteFileAt(TempWavPath(verify));
  return length;
}

}  // namespace

int VerifyResult(const JobRecord& job, const std::optional<WavLength>& sourceLength, StepContext& ctx) {
  if (!sourceLength || sourceLength->frames == 0) return kResultNotVerified;
  const ResultDecoder* row = DecoderFor(ExtensionOf(FileNamePart(job.outputPath)));
  if (row == nullptr) return kResultNotVerified;
  const std::optional<WavLength> decoded = DecodedLength(*row, job, ctx);
  if (!decoded || decoded->frames == 0) return kResultNotVerified;
  const double difference = std::fabs(decoded->Seconds() - sourceLength->Seconds());
  return difference <= row->paddingSeconds + kRounding ? kOk : kResultNotVerified;
}

}  // namespace tavrix
