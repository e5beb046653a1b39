#include "tools/DecoderCommands.h"

#include "platform/CommandLine.h"

namespace tavrix {

std::string BuildDecoderCommand(const DecoderTemplate& decoder, const std::string& src,
                                const std::string& tmp) {
  return decoder.program + Quoted(src) + decoder.between + Quoted(tmp) + decoder.after;
}

std::string BuildBeSweetCommand(const std::string& src, const std::string& tmp, const std::string& azidGain) {
  std::string line = BuildDecoderCommand(kBeSweetTemplate, src, tmp);
  if (!azidGain.empty()) line += " -azid( -g " + azidGain + " )";
  return line;
}

std::string BuildOggdecCommand(const std::string& oggCopy) {
  return "oggdec.exe -m " + Quoted(oggCopy);
}

std::string BuildWmadecCommand(const std::string& src, const WmadecOptions* options) {
  if (options == nullptr) return "wmadec.exe " + Quoted(src);
  return "wmadec.exe -b " + std::to_string(options->bitsPerSample) + " -r " +
         std::to_string(options->samplesPerSecond) + " -n " + std::to_string(options->channels) + " " +
         Quoted(src);
}

std::string BuildDtsdecCommand(const std::string& src) {
  return "dtsdec.exe -o wav " + Quoted(src);
}

std::string BuildWavegainCommand(int gainDb, int dither, const std::string& wav) {
  return "wavegain.exe -t -r -g " + std::to_string(gainDb) + " -y -d " + std::to_string(dither) + " " +
         Quoted(wav);
}

}  // namespace tavrix
