#include "tools/ResultPath.h"

#include "engine/OutputFormat.h"
#include "tools/EncodeJob.h"

namespace tavrix {
namespace {

// The AAC encoder numbers; every one of them but naacenc writes ".aac" for the AAC format (Nero
// and iTunes through the ADTS extraction).
struct AacEncoderResult {
  int first;
  int last;
  bool aacFormatGivesAac;
};
constexpr AacEncoderResult kAacEncoderResults[] = {
    {5, 5, false},
    {6, 16, true},
};

std::optional<std::string> ExtensionFor(const JobRecord& job, const ToolSettings& settings) {
  if (job.formatId == kFormatWav) return ".wav";
  if (job.formatId == kFormatWma) return ".wma";
  if (job.formatId == kFormatAac || job.formatId == kFormatMp4) {
    for (const AacEncoderResult& encoder : kAacEncoderResults)
      if (job.aacEncoderId >= encoder.first && job.aacEncoderId <= encoder.last)
        return job.formatId == kFormatAac && encoder.aacFormatGivesAac ? std::string(".aac")
                                                                       : settings.mp4Extension();
    return std::nullopt;
  }
  if (const char* extension = OwnEncoderExtension(job.formatId)) return extension;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ExpectedResultPath(const JobRecord& job, const ToolSettings& settings) {
  const std::optional<std::string> extension = ExtensionFor(job, settings);
  if (!extension) return std::nullopt;
  return job.targetBase + *extension;
}

}  // namespace tavrix
