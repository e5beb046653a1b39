#include "tools/VerifyResult.h"

#include <cmath>
#include <string>

#include "engine/ResultCodes.h"
#include "engine/SourceFormats.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tools/DecodeRecipe.h"
#include "tools/Decoders.h"
#include "tools/ResultLength.h"

namespace tavrix {
namespace {

constexpr double kRounding = 0.002;

// The written result decoded into a private WAV beside it (removed again) and measured.
std::optional<WavLength> DecodedLength(const DecoderRow& decoder, const JobRecord& job, StepContext& ctx) {
  const std::string& written = WrittenResult(job);
  JobRecord verify = job;
  verify.sourcePath = written;
  verify.sourceExt = ExtensionOf(FileNamePart(job.outputPath));
  const int code = DecodeToWav(decoder.id, verify, ctx);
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
  // The decoder that would route the result as a source; a WAV is measured as it is.
  const std::string extension = ExtensionOf(FileNamePart(job.outputPath));
  const SourceFormat* route = FindSourceFormat(extension, job);
  if (route == nullptr) return unknown;
  const double padding = route->decoder ? route->decoder->paddingSeconds : 0.0;
  const WavLength given{job.givenFrames, job.givenRate};
  // Where the result's own frames tell its length no decoder runs; a result longer than its input
  // by the encoder's padding and a frame is no loss, so only a shortfall counts there.
  if (const std::optional<WavLength> read = ReadResultLength(WrittenResult(job), extension)) {
    if (read->frames == 0) return kResultNotVerified;
    return given.Seconds() - read->Seconds() <= padding + kRounding ? kOk : kResultNotVerified;
  }
  const std::optional<WavLength> decoded =
      route->decoder ? DecodedLength(*route->decoder, job, ctx) : MeasureWavAudio(WrittenResult(job));
  if (!decoded || decoded->frames == 0) return kResultNotVerified;
  const double difference = std::fabs(decoded->Seconds() - given.Seconds());
  return difference <= padding + kRounding ? kOk : kResultNotVerified;
}

}  // namespace tavrix
