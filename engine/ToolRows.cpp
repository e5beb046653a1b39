#include "engine/ToolRows.h"

#include <array>

#include "engine/ResultCodes.h"

namespace tavrix {
namespace {

constexpr std::array<ToolRow, 30> kToolRows{{
    {.name = "wavegain", .notStartedCode = kReplayGainNotStarted, .package = "libebur128-1 libsndfile1"},
    {.name = "aacenc32", .notStartedCode = kAacenc32NotStarted, .package = nullptr},
    {.name = "lame", .notStartedCode = kLameNotStarted, .package = "lame"},
    {.name = "mppenc", .notStartedCode = kMppencNotStarted, .package = "musepack-tools"},
    {.name = "venc", .notStartedCode = kVencNotStarted, .package = "vorbis-tools"},
    {.name = "mac", .notStartedCode = kMacNotStarted, .package = "libjmac-java default-jre-headless"},
    {.name = "wavpack", .notStartedCode = kWavpackNotStarted, .package = "wavpack"},
    {.name = "flac", .notStartedCode = kFlacNotStarted, .package = "flac"},
    // iTunes is served by a stand-in on ffmpeg's AAC encoder, installed only where ffmpeg is.
    {.name = "iTunes", .notStartedCode = kItunesNotStarted, .package = "ffmpeg"},
    {.name = "iTunes", .notStartedCode = kItunesTooOld, .package = "ffmpeg"},
    {.name = "naacenc", .notStartedCode = kNaacencNotStarted, .package = "ffmpeg"},
    {.name = "faac", .notStartedCode = kFaacNotStarted, .package = "ffmpeg"},
    {.name = "faad", .notStartedCode = kFaadNotStarted, .package = "faad"},
    {.name = "mpcdec", .notStartedCode = kMppdecNotStarted, .package = "musepack-tools"},
    {.name = "oggdec", .notStartedCode = kOggdecNotStarted, .package = "vorbis-tools"},
    {.name = "besweet", .notStartedCode = kBesweetNotStarted, .package = "ffmpeg"},
    {.name = "dtsdec", .notStartedCode = kDtsdecNotStarted, .package = "libdca-utils"},
    {.name = "wmadec", .notStartedCode = kWmadecNotStarted, .package = "ffmpeg"},
    {.name = "mac", .notStartedCode = kMacDecoderNotStarted, .package = "ffmpeg"},
    {.name = "wvunpack", .notStartedCode = kWvunpackNotStarted, .package = "wavpack"},
    {.name = "neroAacEnc", .notStartedCode = kNeroaacencNotStarted, .package = "ffmpeg"},
    {.name = "neroaacdec", .notStartedCode = kNeroaacdecNotStarted, .package = "faad"},
    {.name = "twolame", .notStartedCode = kTwolameNotStarted, .package = "twolame"},
    {.name = "ofr", .notStartedCode = kOfrNotStarted, .package = nullptr},
    {.name = "ttaenc", .notStartedCode = kTtaencNotStarted, .package = "ffmpeg"},
    {.name = "WM8EUTIL", .notStartedCode = kWm8eutilNotStarted, .package = "ffmpeg"},
    {.name = "cscript", .notStartedCode = kWmcmdNotStarted, .package = "ffmpeg"},
    {.name = "enc_aacplus", .notStartedCode = kEncAacplusNotStarted, .package = "ffmpeg"},
    {.name = "opusenc", .notStartedCode = kOpusencNotStarted, .package = "opus-tools"},
    {.name = "opusdec", .notStartedCode = kOpusdecNotStarted, .package = "opus-tools"},
}};

}  // namespace

std::span<const ToolRow> ToolRows() {
  return kToolRows;
}

const ToolRow* ToolRowForCode(int code) {
  for (const ToolRow& row : kToolRows)
    if (row.notStartedCode == code) return &row;
  return nullptr;
}

}  // namespace tavrix
