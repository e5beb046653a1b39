#include "engine/ToolRows.h"

#include <algorithm>
#include <array>

#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"

namespace tavrix {
namespace {

// The AAC encoders from faac on also end with 1 on success.
constexpr std::array<int, 2> kZeroOrOne{0, 1};

constexpr std::array<ToolRow, 30> kToolRows{{
    {.name = "wavegain", .notStartedCode = kReplayGainNotStarted, .package = "libebur128-1 libsndfile1"},
    {.name = "aacenc32", .notStartedCode = kAacenc32NotStarted, .package = nullptr},
    {.name = "lame",
     .notStartedCode = kLameNotStarted,
     .package = "lame",
     .formatId = kFormatMp3,
     .commandTemplate = "lame.exe -q %s -m s %s%s \"%s\" \"%s\"",
     .extension = ".mp3"},
    // SV8 is written by mpcenc, which shares this row's code.
    {.name = "mppenc",
     .notStartedCode = kMppencNotStarted,
     .package = "musepack-tools",
     .formatId = kFormatMpc,
     .commandTemplate = "%s.exe --overwrite --quality %s.00 \"%s\" \"%s\"",
     .extension = ".mpc"},
    {.name = "venc",
     .notStartedCode = kVencNotStarted,
     .package = "vorbis-tools",
     .formatId = kFormatOgg,
     .commandTemplate = "venc.exe -q%s \"%s\" \"%s\"",
     .extension = ".ogg"},
    {.name = "mac",
     .notStartedCode = kMacNotStarted,
     .package = "libjmac-java default-jre-headless",
     .formatId = kFormatApe,
     .commandTemplate = "mac.exe \"%s\" \"%s\" -c%s000",
     .extension = ".ape"},
    {.name = "wavpack",
     .notStartedCode = kWavpackNotStarted,
     .package = "wavpack",
     .formatId = kFormatWv,
     .commandTemplate = "wavpack.exe -y -m -%s \"%s\" \"%s\"",
     .extension = ".wv"},
    // Two blanks before the level, as the program has always written it.
    {.name = "flac",
     .notStartedCode = kFlacNotStarted,
     .package = "flac",
     .formatId = kFormatFlac,
     .commandTemplate = "flac.exe -f  -%s \"%s\" -o \"%s\"",
     .extension = ".flac"},
    // iTunes is served by a stand-in on ffmpeg's AAC encoder, installed only where ffmpeg is. It
    // converts through its automation interface, with no command line.
    {.name = "iTunes",
     .notStartedCode = kItunesNotStarted,
     .package = "ffmpeg",
     .extension = ".aac",
     .firstAacEncoder = 9,
     .lastAacEncoder = 9,
     .adtsFromMp4 = true},
    {.name = "iTunes", .notStartedCode = kItunesTooOld, .package = "ffmpeg"},
    // naacenc writes MP4 for both formats.
    {.name = "naacenc",
     .notStartedCode = kNaacencNotStarted,
     .package = "ffmpeg",
     .commandTemplate = "naacenc.exe %s -q%s -he%s%s%s \"%s\" \"%s\"",
     .firstAacEncoder = 5,
     .lastAacEncoder = 5},
    {.name = "faac",
     .notStartedCode = kFaacNotStarted,
     .package = "ffmpeg",
     .commandTemplate = "faac.exe %s%s%s --obj-type %s%s \"%s\" -o \"%s\"",
     .extension = ".aac",
     .firstAacEncoder = 6,
     .lastAacEncoder = 8,
     .successExits = kZeroOrOne},
    {.name = "faad", .notStartedCode = kFaadNotStarted, .package = "faad"},
    {.name = "mpcdec", .notStartedCode = kMppdecNotStarted, .package = "musepack-tools"},
    {.name = "oggdec", .notStartedCode = kOggdecNotStarted, .package = "vorbis-tools"},
    {.name = "besweet", .notStartedCode = kBesweetNotStarted, .package = "ffmpeg"},
    {.name = "dtsdec", .notStartedCode = kDtsdecNotStarted, .package = "libdca-utils"},
    {.name = "wmadec", .notStartedCode = kWmadecNotStarted, .package = "ffmpeg"},
    {.name = "mac", .notStartedCode = kMacDecoderNotStarted, .package = "ffmpeg"},
    {.name = "wvunpack", .notStartedCode = kWvunpackNotStarted, .package = "wavpack"},
    {.name = "neroAacEnc",
     .notStartedCode = kNeroaacencNotStarted,
     .package = "ffmpeg",
     .commandTemplate = "neroAacEnc.exe %s%s%s-if \"%s\" -of \"%s\"",
     .extension = ".aac",
     .firstAacEncoder = 10,
     .lastAacEncoder = 13,
     .adtsFromMp4 = true,
     .successExits = kZeroOrOne},
    {.name = "neroaacdec", .notStartedCode = kNeroaacdecNotStarted, .package = "faad"},
    {.name = "twolame",
     .notStartedCode = kTwolameNotStarted,
     .package = "twolame",
     .formatId = kFormatMp2,
     .commandTemplate = "twolame.exe %s-b %s -P %s \"%s\" \"%s\"",
     .extension = ".mp2"},
    {.name = "ofr",
     .notStartedCode = kOfrNotStarted,
     .package = nullptr,
     .formatId = kFormatOfr,
     .commandTemplate = "ofr.exe --md5 --overwrite --mode %s --seek %s \"%s\" --output \"%s\"",
     .extension = ".ofr"},
    {.name = "ttaenc",
     .notStartedCode = kTtaencNotStarted,
     .package = "ffmpeg",
     .formatId = kFormatTta,
     .commandTemplate = "ttaenc.exe -e \"%s\" -o \"%s\"",
     .extension = ".tta"},
    // WMA: the codec chooses between the two (the first %s is the configured program).
    {.name = "WM8EUTIL",
     .notStartedCode = kWm8eutilNotStarted,
     .package = "ffmpeg",
     .formatId = kFormatWma,
     .commandTemplate = "\"%s\" %s-input \"%s\" -output \"%s\" -a_setting %s",
     .extension = ".wma"},
    {.name = "cscript",
     .notStartedCode = kWmcmdNotStarted,
     .package = "ffmpeg",
     .formatId = kFormatWma,
     .commandTemplate = "%s %s-input \"%s\" -output \"%s\" -a_mode %s -a_codec %s%s -a_setting %s",
     .extension = ".wma"},
    // The encoder takes its file names first.
    {.name = "enc_aacplus",
     .notStartedCode = kEncAacplusNotStarted,
     .package = "ffmpeg",
     .commandTemplate = "enc_aacplus.exe \"%s\" \"%s\" --cbr %s%s%s%s%s%s",
     .extension = ".aac",
     .firstAacEncoder = 14,
     .lastAacEncoder = 16,
     .successExits = kZeroOrOne},
    {.name = "opusenc",
     .notStartedCode = kOpusencNotStarted,
     .package = "opus-tools",
     .formatId = kFormatOpus,
     .commandTemplate = "opusenc --bitrate %s%s%s \"%s\" \"%s\"",
     .extension = ".opus"},
    {.name = "opusdec", .notStartedCode = kOpusdecNotStarted, .package = "opus-tools"},
}};

bool IsAacEncoder(const ToolRow& row) {
  return row.firstAacEncoder >= 0;
}

}  // namespace

std::span<const ToolRow> ToolRows() {
  return kToolRows;
}

const ToolRow* ToolRowForCode(int code) {
  for (const ToolRow& row : kToolRows)
    if (row.notStartedCode == code) return &row;
  return nullptr;
}

const ToolRow* ToolRowNamed(std::string_view name) {
  for (const ToolRow& row : kToolRows)
    if (row.name == name) return &row;
  return nullptr;
}

const ToolRow* ToolRowForFormat(int formatId) {
  const ToolRow* found = nullptr;
  for (const ToolRow& row : kToolRows) {
    if (formatId < 0 || row.formatId != formatId) continue;
    if (found) return nullptr;  // several tools: a second number chooses
    found = &row;
  }
  return found;
}

const ToolRow* ToolRowForAacEncoder(int number) {
  for (const ToolRow& row : kToolRows)
    if (IsAacEncoder(row) && number >= row.firstAacEncoder && number <= row.lastAacEncoder) return &row;
  return nullptr;
}

bool IsSuccessExit(const ToolRow& row, int exitCode) {
  return std::find(row.successExits.begin(), row.successExits.end(), exitCode) != row.successExits.end();
}

int FirstAacEncoder() {
  int first = -1;
  for (const ToolRow& row : kToolRows)
    if (IsAacEncoder(row) && (first < 0 || row.firstAacEncoder < first)) first = row.firstAacEncoder;
  return first;
}

int LastAacEncoder() {
  int last = -1;
  for (const ToolRow& row : kToolRows) last = std::max(last, row.lastAacEncoder);
  return last;
}

int FirstListedAacEncoder() {
  return FirstAacEncoder() + 1;
}

int AacEncoderForListIndex(int listIndex) {
  return FirstListedAacEncoder() + listIndex;
}

int AacEncoderNumber(std::string_view tool, int member) {
  const ToolRow* row = ToolRowNamed(tool);
  return row && IsAacEncoder(*row) ? row->firstAacEncoder + member : -1;
}

}  // namespace tavrix
