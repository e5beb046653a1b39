#pragma once
// Command lines of the decoders to WAV, of faad's MP4-to-ADTS mode and of wavegain.
#include <string>

namespace tavrix {

// The decoders whose line is fixed text around the quoted source and the quoted temporary WAV:
// program + "src" + between + "tmp" + after.
struct DecoderTemplate {
  const char* program;
  const char* between;
  const char* after;
};

inline constexpr DecoderTemplate kLameDecodeTemplate{"lame.exe --decode -q 0 ", " ", ""};
inline constexpr DecoderTemplate kFaadDecodeTemplate{"faad.exe -d ", " -o ", ""};
inline constexpr DecoderTemplate kMpcdecTemplate{"mpcdec.exe ", " ", ""};
inline constexpr DecoderTemplate kBeSweetTemplate{"besweet.exe -core( -2ch -input ", " -output ", " )"};
inline constexpr DecoderTemplate kMacDecodeTemplate{"mac.exe ", " ", " -d"};
inline constexpr DecoderTemplate kWvunpackTemplate{"wvunpack.exe -y ", " ", ""};
inline constexpr DecoderTemplate kFlacDecodeTemplate{"flac.exe -d -f ", " -o ", ""};
inline constexpr DecoderTemplate kNeroAacDecTemplate{"neroaacdec.exe  -if ", " -of ", ""};  // two blanks
inline constexpr DecoderTemplate kOfrDecodeTemplate{"ofr.exe --overwrite --decode ", " --output ", ""};
inline constexpr DecoderTemplate kTtaDecodeTemplate{"ttaenc.exe -d ", " -o ", ""};
// A WAV header even where the temporary name would not end in ".wav".
inline constexpr DecoderTemplate kOpusdecTemplate{"opusdec --force-wav ", " ", ""};

std::string BuildDecoderCommand(const DecoderTemplate& decoder, const std::string& src,
                                const std::string& tmp);

// besweet, with the azid gain group when the setting AzidGain is not empty. The setting is passed
// as typed.
std::string BuildBeSweetCommand(const std::string& src, const std::string& tmp, const std::string& azidGain);

// oggdec names only the copy of the source; it writes its WAV beside it.
std::string BuildOggdecCommand(const std::string& oggCopy);

// wmadec writes raw samples to standard output. With a known source format it is told the
// (clamped) bits, rate and channels; without one the line names only the source.
struct WmadecOptions {
  int bitsPerSample;
  int samplesPerSecond;
  int channels;
};
std::string BuildWmadecCommand(const std::string& src, const WmadecOptions* options);

// dtsdec writes a WAV stream to standard output.
std::string BuildDtsdecCommand(const std::string& src);

// wavegain levels `wav` in place.
std::string BuildWavegainCommand(int gainDb, int dither, const std::string& wav);

}  // namespace tavrix
