#pragma once
// Command lines of the decoders to WAV, filled from their rows of the source table, and of wavegain.
#include <string>

#include "engine/SourceFormats.h"

namespace tavrix {

// A decoder that is given the source and the temporary WAV: its template filled with both, then
// its azid gain group when it has one and `azidGain` (the setting, as typed) is not empty.
std::string BuildDecoderCommand(const DecoderRow& decoder, const std::string& src, const std::string& tmp,
                                const std::string& azidGain = {});

// oggdec names only the copy of the source; it writes its WAV beside it.
std::string BuildOggdecCommand(const DecoderRow& oggdec, const std::string& oggCopy);

// wmadec (its row in the table) writes raw samples to standard output. With a known source format
// it is told the (clamped) bits, rate and channels; without one the line names only the source.
struct WmadecOptions {
  int bitsPerSample;
  int samplesPerSecond;
  int channels;
};
std::string BuildWmadecCommand(const std::string& src, const WmadecOptions* options);

// dtsdec writes a WAV stream to standard output.
std::string BuildDtsdecCommand(const DecoderRow& dtsdec, const std::string& src);

// wavegain levels `wav` in place.
std::string BuildWavegainCommand(int gainDb, int dither, const std::string& wav);

}  // namespace tavrix
