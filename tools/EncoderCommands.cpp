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

// Indexed by whether mpcEncoder is nonzero: SV7 or SV8.
constexpr const char* kMpcPrograms[] = {"mppenc.exe ", "mpcenc.exe "};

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

std::string BuildLameCommand(const JobRecord& job, const std::string& target) {
  // "-m s" stays even for mono: the later "-m m" overrides it.
  std::string line = "lame.exe -q " + std::to_string(job.lameQuality) + " -m s " + LameRateText(job);
  if (job.channelMode == kChannelsMono) line += " -m m";
  return line + " " + Quoted(job.sourcePath) + " " + Quoted(target);
}

std::string BuildMpcEncoderCommand(const JobRecord& job, const std::string& target) {
  return std::string(kMpcPrograms[job.mpcEncoder != 0 ? 1 : 0]) + "--overwrite --quality " +
         std::to_string(job.mpcQuality) + ".00 " + Quoted(job.sourcePath) + " " + Quoted(target);
}

std::string BuildVencCommand(const JobRecord& job, const std::string& target) {
  // The quality follows "-q" directly: list index 0 gives -q-2.
  return "venc.exe -q" + std::to_string(job.oggQualityIndex - 2) + " " + Quoted(job.sourcePath) + " " +
         Quoted(target);
}

std::string BuildMacCommand(const JobRecord& job, const std::string& target) {
  return "mac.exe " + Quoted(job.sourcePath) + " " + Quoted(target) + " -c" +
         std::to_string(job.apeLevel + 1) + "000";
}

std::string BuildWavpackCommand(const JobRecord& job, const std::string& target) {
  return std::string("wavpack.exe -y -m -") +
         NameAt(WavpackModeSuffixes, job.wavpackMode, kWavpackOtherSuffix) + " " + Quoted(job.sourcePath) +
         " " + Quoted(target);
}

std::string BuildFlacCommand(const JobRecord& job, const std::string& target) {
  // Two blanks before the level: the program part ends in one and the arguments start with one.
  return "flac.exe -f  -" + std::to_string(job.flacLevel) + " " + Quoted(job.sourcePath) + " -o " +
         Quoted(target);
}

std::string BuildTwolameCommand(const JobRecord& job, const std::string& target) {
  std::string line = "twolame.exe ";
  if (job.channelMode == kChannelsMono) line += "-a ";
  line += "-b " + std::to_string(job.mp2Bitrate) + " ";
  line += "-P " + std::to_string(job.secondaryNumber) + " ";
  return line + Quoted(job.sourcePath) + " " + Quoted(target);
}

std::string BuildOfrCommand(const JobRecord& job, const std::string& target) {
  return std::string("ofr.exe --md5 --overwrite --mode ") + NameAt(OfrModeNames, job.ofrModeIndex) +
         " --seek " + NameAt(OfrSeekNames, job.ofrSeekIndex) + " " + Quoted(job.sourcePath) + " --output " +
         Quoted(target);
}

std::string BuildTtaencCommand(const JobRecord& job, const std::string& target) {
  return "ttaenc.exe -e " + Quoted(job.sourcePath) + " -o " + Quoted(target);
}

std::string BuildOpusencCommand(const JobRecord& job, const std::string& target) {
  return std::string("opusenc --bitrate ") + std::to_string(job.opusBitrate) +
         NameAt(kOpusRateModes, job.bitrateMode) + NameAt(kOpusDownmixes, job.channelMode) + " " +
         Quoted(job.sourcePath) + " " + Quoted(target);
}

}  // namespace tavrix
