#include "cli/MissingToolHint.h"

#include <array>

#include "engine/ResultCodes.h"

namespace tavrix {
namespace {

struct MissingTool {
  int code;
  const char* tool;     // the program the command line names
  const char* package;  // what serves it on Debian (the adapters' substitutes); nullptr: nothing
};

constexpr std::array<MissingTool, 30> kMissingTools{{
    {kReplayGainNotStarted, "wavegain", "libebur128-1 libsndfile1"},
    {kAacenc32NotStarted, "aacenc32", nullptr},
    {kLameNotStarted, "lame", "lame"},
    {kMppencNotStarted, "mppenc", "musepack-tools"},
    {kVencNotStarted, "venc", "vorbis-tools"},
    {kMacNotStarted, "mac", "libjmac-java default-jre-headless"},
    {kWavpackNotStarted, "wavpack", "wavpack"},
    {kFlacNotStarted, "flac", "flac"},
    // iTunes is served by a stand-in on ffmpeg's AAC encoder, installed only where ffmpeg is.
    {kItunesNotStarted, "iTunes", "ffmpeg"},
    {kItunesTooOld, "iTunes", "ffmpeg"},
    {kNaacencNotStarted, "naacenc", "ffmpeg"},
    {kFaacNotStarted, "faac", "ffmpeg"},
    {kFaadNotStarted, "faad", "faad"},
    {kMppdecNotStarted, "mpcdec", "musepack-tools"},
    {kOggdecNotStarted, "oggdec", "vorbis-tools"},
    {kBesweetNotStarted, "besweet", "ffmpeg"},
    {kDtsdecNotStarted, "dtsdec", "libdca-utils"},
    {kWmadecNotStarted, "wmadec", "ffmpeg"},
    {kMacDecoderNotStarted, "mac", "ffmpeg"},
    {kWvunpackNotStarted, "wvunpack", "wavpack"},
    {kNeroaacencNotStarted, "neroAacEnc", "ffmpeg"},
    {kNeroaacdecNotStarted, "neroaacdec", "faad"},
    {kTwolameNotStarted, "twolame", "twolame"},
    {kOfrNotStarted, "ofr", nullptr},
    {kTtaencNotStarted, "ttaenc", "ffmpeg"},
    {kWm8eutilNotStarted, "WM8EUTIL", "ffmpeg"},
    {kWmcmdNotStarted, "cscript", "ffmpeg"},
    {kEncAacplusNotStarted, "enc_aacplus", "ffmpeg"},
    {kOpusencNotStarted, "opusenc", "opus-tools"},
    {kOpusdecNotStarted, "opusdec", "opus-tools"},
}};

}  // namespace

std::string MissingToolText(int resultCode) {
  for (const MissingTool& entry : kMissingTools) {
    if (entry.code != resultCode) continue;
    const std::string head = std::string("tavrix-cli: ") + entry.tool + " could not be started; ";
    if (entry.package == nullptr) return head + "Debian has no package for it";
    return head + "install the Debian package " + entry.package;
  }
  return {};
}

void MissingToolHint::Note(int resultCode, const JobDetails* details) {
  std::string text = MissingToolText(resultCode);
  if (!text.empty() && details && details->notStarted && !details->toolMissing)
    text = "tavrix-cli: " + details->outcome;
  if (text.empty() || !printed_.insert(text).second) return;
  std::fputs((text + "\n").c_str(), out_);
  std::fflush(out_);
}

}  // namespace tavrix
