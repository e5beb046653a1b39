#pragma once
// The fixed lists of the WMA panel: codecs, sample rates, and the lists of 1047 by sample rate.
#include <span>

#include "panel/ChoiceList.h"

namespace tavrix {

// A list of 1047 that applies at one sample rate.
struct WmaRateRow {
  int rate;
  ChoiceItems items;
};
using WmaRateRows = std::span<const WmaRateRow>;

// The row for a sample rate; nullptr when the rate has none.
const WmaRateRow* FindWmaRateRow(WmaRateRows rows, int rate);

extern const ChoiceItems kWmaCodecs;

extern const ChoiceItems kWmaMonoRates;
extern const ChoiceItems kWmaStereoRates;
extern const ChoiceItems kWmaStandardRates;  // WMA9STD in VBR and ABR
extern const ChoiceItems kWmaHighRates;
extern const ChoiceItems kWmaSpeechRates;

// Constant bitrates of WMA8 and WMA9STD by channels.
extern const WmaRateRows kWma8MonoBitrates;
extern const WmaRateRows kWma8StereoBitrates;
extern const WmaRateRows kWma9StdMonoBitrates;
extern const WmaRateRows kWma9StdStereoBitrates;

extern const WmaRateRows kWma9StdQualities;
extern const WmaRateRows kWma9StdAverageBitrates;
extern const ChoiceItems kWma9ProBitrates;  // CBR and ABR at any rate
extern const WmaRateRows kWma9ProQualities;
extern const WmaRateRows kWmsp9Bitrates;
extern const WmaRateRows kWma9LslSettings;

}  // namespace tavrix
