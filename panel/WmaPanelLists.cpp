/*
 * Holds the fixed texts that the WMA panel offers, and one lookup over them. Some lists are plain
 * and are handed whole to a combo. The others are rows that tie a sample rate to its bitrates,
 * qualities or settings. The panel turns its remembered rate text into a number, asks the lookup
 * for the row and fills 1047 from that row's items. The arrays live as long as the program, and
 * the exported names at the end are how the panel reaches them.
 */
#include "panel/WmaPanelLists.h"

namespace tavrix {
namespace {

// The position here is the codec number in WMAPR, and BuildWmaPanel uses the same number as an
// index into its builders. The order must match there: WMSP9 is entry 3, so 3 has to lead to
// BuildWmsp9Panel.
constexpr const char* kCodecs[] = {"WMA8", "WMA9STD", "WMA9PRO", "WMSP9", "WMA9LSL"};

// A rate listed here needs a row in both mono tables below, or choosing it would leave 1047 with
// its previous items. Mono has 11025 but no 48000, and stereo the reverse.
constexpr const char* kMonoRates[] = {"44100", "32000", "22050", "16000", "11025", "8000"};
constexpr const char* kStereoRates[] = {"48000", "44100", "32000", "22050", "16000", "8000"};
constexpr const char* kStandardRates[] = {"48000", "44100"};
constexpr const char* kHighRates[] = {"96000", "88200", "48000", "44100"};
constexpr const char* kSpeechRates[] = {"22050", "16000", "11025", "8000"};

// Shorter quality lists are its first entries.
constexpr const char* kQualities[] = {"Q98", "Q90", "Q75", "Q50", "Q25", "Q10"};
// The count may be at most 6, the length of kQualities. Qualities(3) gives Q98, Q90 and Q75.
constexpr ChoiceItems Qualities(std::size_t count) {
  return ChoiceItems(kQualities).first(count);
}

// WMA8, mono
constexpr const char* k8Mono44100[] = {"48", "32"};
// The WMA9STD mono table also uses this list and the next one, so an edit changes both codecs.
constexpr const char* k8Mono32000[] = {"20"};
constexpr const char* k8Mono22050[] = {"20", "16"};
constexpr const char* kMono16000[] = {"16", "12", "10"};
constexpr const char* kMono11025[] = {"10", "8"};
constexpr const char* kMono8000[] = {"8", "6", "5"};
constexpr WmaRateRow k8Mono[] = {
    {44100, k8Mono44100}, {32000, k8Mono32000}, {22050, k8Mono22050},
    {16000, kMono16000},  {11025, kMono11025},  {8000, kMono8000},
};

// WMA9STD, mono
constexpr const char* kStdMono44100[] = {"48", "32", "20"};
constexpr WmaRateRow kStdMono[] = {
    {44100, kStdMono44100}, {32000, k8Mono32000}, {22050, k8Mono22050},
    {16000, kMono16000},    {11025, kMono11025},  {8000, kMono8000},
};

// WMA8, stereo
constexpr const char* k8Stereo48000[] = {"192", "160", "128"};
constexpr const char* k8Stereo44100[] = {"192", "160", "128", "96", "80", "64", "48", "32"};
// From here down to 8000 the stereo lists are shared by WMA8 and WMA9STD.
constexpr const char* kStereo32000[] = {"48", "40", "32"};
constexpr const char* kStereo22050[] = {"32", "22", "20"};
constexpr const char* kStereo16000[] = {"20", "16"};
constexpr const char* kStereo8000[] = {"12"};
constexpr WmaRateRow k8Stereo[] = {
    {48000, k8Stereo48000}, {44100, k8Stereo44100}, {32000, kStereo32000},
    {22050, kStereo22050},  {16000, kStereo16000},  {8000, kStereo8000},
};

// WMA9STD, stereo
constexpr const char* kStdStereo48000[] = {"192", "160", "128", "96", "64"};
constexpr const char* kStdStereo44100[] = {"320", "256", "192", "160", "128", "96", "80", "64", "48", "32"};
constexpr WmaRateRow kStdStereo[] = {
    {48000, kStdStereo48000}, {44100, kStdStereo44100}, {32000, kStereo32000},
    {22050, kStereo22050},    {16000, kStereo16000},    {8000, kStereo8000},
};

// Rows may stand in any order, since the lookup compares rates one by one. Here 48000 offers just
// Q98 and Q90.
constexpr WmaRateRow kStdQualities[] = {{44100, Qualities(6)}, {48000, Qualities(2)}};

constexpr const char* kStdAbr44100[] = {"192", "160", "128", "96", "64", "48"};
constexpr const char* kStdAbr48000[] = {"192", "128", "96", "64"};
constexpr WmaRateRow kStdAbr[] = {{44100, kStdAbr44100}, {48000, kStdAbr48000}};

constexpr const char* kProBitrates[] = {"440", "384", "256", "192", "128"};
constexpr WmaRateRow kProQualities[] = {
    {44100, Qualities(6)}, {48000, Qualities(6)}, {88200, Qualities(3)}, {96000, Qualities(3)}};

constexpr const char* kSp22050[] = {"20"};
constexpr const char* kSp16000[] = {"16", "12"};
constexpr const char* kSp11025[] = {"10"};
constexpr const char* kSp8000[] = {"8", "5", "4"};
constexpr WmaRateRow kSp[] = {{22050, kSp22050}, {16000, kSp16000}, {11025, kSp11025}, {8000, kSp8000}};

constexpr const char* kLsl44100[] = {"Q100_44_2_24", "Q100_44_2_16"};
constexpr const char* kLsl48000[] = {"Q100_48_2_24"};
constexpr const char* kLsl88200[] = {"Q100_88_2_24"};
constexpr const char* kLsl96000[] = {"Q100_96_2_24"};
constexpr WmaRateRow kLsl[] = {
    {44100, kLsl44100}, {48000, kLsl48000}, {88200, kLsl88200}, {96000, kLsl96000}};

}  // namespace

// The pointer leads into the caller's table, so it stays valid only while that table does. With
// kWma9StdQualities, 48000 gives the second row, while 32000 gives nullptr and FillByRate then
// keeps the old items.
const WmaRateRow* FindWmaRateRow(WmaRateRows rows, int rate) {
  for (const WmaRateRow& row : rows)
    if (row.rate == rate) return &row;
  return nullptr;
}

const ChoiceItems kWmaCodecs = kCodecs;
const ChoiceItems kWmaMonoRates = kMonoRates;
const ChoiceItems kWmaStereoRates = kStereoRates;
const ChoiceItems kWmaStandardRates = kStandardRates;
const ChoiceItems kWmaHighRates = kHighRates;
const ChoiceItems kWmaSpeechRates = kSpeechRates;

const WmaRateRows kWma8MonoBitrates = k8Mono;
const WmaRateRows kWma8StereoBitrates = k8Stereo;
const WmaRateRows kWma9StdMonoBitrates = kStdMono;
const WmaRateRows kWma9StdStereoBitrates = kStdStereo;

const WmaRateRows kWma9StdQualities = kStdQualities;
const WmaRateRows kWma9StdAverageBitrates = kStdAbr;
const ChoiceItems kWma9ProBitrates = kProBitrates;
const WmaRateRows kWma9ProQualities = kProQualities;
const WmaRateRows kWmsp9Bitrates = kSp;
const WmaRateRows kWma9LslSettings = kLsl;

}  // namespace tavrix
