#include "tools/EncoderCommands.h"

#include "engine/OutputFormat.h"
#include "platform/CommandLine.h"

namespace tavrix {

namespace {

struct LameRateOption {
  int bitrateMode;
  const char* option;
  int (*value)(const JobRecord&);
};

// The lame rate option of each bit-rate mode; other modes add nothing. The VBR list shows the
// -V numbers 9 down to 0.
constexpr LameRateOption kLameRateOptions[] = {
    {kModeVbr, "--vbr-new -V ", [](const JobRecord& job) { return 9 - job.mp3VbrIndex; }},
    {kModeCbr, "--cbr -b ", [](const JobRecord& job) { return job.mp3Bitrate; }},
    {kModeAbr, "--abr ", Mp3BitrateFor},
};

// opusenc's rate mode option by bitrateMode (VBR, CBR, ABR) and its downmix by channelMode
// (Auto, Mono, Stereo); a code outside them adds nothing.
constexpr std::array<const char*, 3> kOpusRateModes{" --vbr", " --hard-cbr", " --cvbr"};
constexpr std::array<const char*, 3> kOpusDownmixes{"", " --downmix-mono", " --downmix-stereo"};

// The program of the mppenc row that writes SV8 (a nonzero mpcEncoder).
constexpr const char* kSv8Encoder = "mpcenc";

// An entry of a fixed name list, or `other` for an index outside it (for the OptimFROG lists,
// which the panel never leaves, an empty name rather than a read outside the list).
template <std::size_t N>
const char* NameAt(const std::array<const char*, N>& names, int index, const char* other = "") {
  if (index < 0 || static_cast<std::size_t>(index) >= N) return other;
  // cppcheck-suppress CastIntegerToAddressAtReturn ; the elements are pointers, not integers
  return names[static_cast<std::size_t>(index)];
}

std::string LameRateText(const JobRecord& job) {
  for (const LameRateOption& rate : kLameRateOptions)
    if (rate.bitrateMode == job.bitrateMode) return rate.option + std::to_string(rate.value(job));
  return {};
}

}  // namespace

int Mp3BitrateFor(const JobRecord& job) {
  return job.bitrateMode == kModeAbr && job.mp3Bitrate == 320 ? 310 : job.mp3Bitrate;
}

std::string BuildLameCommand(const ToolRow& row, const JobRecord& job, const std::string& target) {
  // "-m s" stays even for mono: the later "-m m" overrides it.
  return FillTemplate(row.commandTemplate,
                      {std::to_string(job.lameQuality), LameRateText(job),
                       job.channelMode == kChannelsMono ? " -m m" : "", job.sourcePath, target});
}

std::string BuildMpcEncoderCommand(const ToolRow& row, const JobRecord& job, const std::string& target) {
  return FillTemplate(row.commandTemplate, {job.mpcEncoder != 0 ? kSv8Encoder : row.name,
                                            std::to_string(job.mpcQuality), job.sourcePath, target});
}

std::string BuildVencCommand(const ToolRow& row, const JobRecord& job, const std::string& target) {
  // The quality follows "-q" directly: list index 0 gives -q-2.
  return FillTemplate(row.commandTemplate, {std::to_string(job.oggQualityIndex - 2), job.sourcePath, target});
}

std::string BuildMacCommand(const ToolRow& row, const JobRecord& job, const std::string& target) {
  return FillTemplate(row.commandTemplate, {job.sourcePath, target, std::to_string(job.apeLevel + 1)});
}

std::string BuildWavpackCommand(const ToolRow& row, const JobRecord& job, const std::string& target) {
  return FillTemplate(row.commandTemplate, {NameAt(WavpackModeSuffixes, job.wavpackMode, kWavpackOtherSuffix),
                                            job.sourcePath, target});
}

std::string BuildFlacCommand(const ToolRow& row, const JobRecord& job, const std::string& target) {
  return FillTemplate(row.commandTemplate, {std::to_string(job.flacLevel), job.sourcePath, target});
}

std::string BuildTwolameCommand(const ToolRow& row, const JobRecord& job, const std::string& target) {
  return FillTemplate(row.commandTemplate,
                      {job.channelMode == kChannelsMono ? "-a " : "", std::to_string(job.mp2Bitrate),
                       std::to_string(job.secondaryNumber), job.sourcePath, target});
}

std::string BuildOfrCommand(const ToolRow& row, const JobRecord& job, const std::string& target) {
  return FillTemplate(row.commandTemplate, {NameAt(OfrModeNames, job.ofrModeIndex),
                                            NameAt(OfrSeekNames, job.ofrSeekIndex), job.sourcePath, target});
}

std::string BuildTtaencCommand(const ToolRow& row, const JobRecord& job, const std::string& target) {
  return FillTemplate(row.commandTemplate, {job.sourcePath, target});
}

std::string BuildOpusencCommand(const ToolRow& row, const JobRecord& job, const std::string& target) {
  return FillTemplate(row.commandTemplate,
                      {std::to_string(job.opusBitrate), NameAt(kOpusRateModes, job.bitrateMode),
                       NameAt(kOpusDownmixes, job.channelMode), job.sourcePath, target});
}

}  // namespace tavrix
