#include "tools/DecoderCommands.h"

#include "platform/CommandLine.h"

namespace tavrix {

std::string BuildDecoderCommand(const DecoderRow& decoder, const std::string& src, const std::string& tmp,
                                const std::string& azidGain) {
  std::string line = FillTemplate(decoder.commandTemplate, {src, tmp});
  if (!decoder.azidGainGroup.empty() && !azidGain.empty())
    line += FillTemplate(decoder.azidGainGroup, {azidGain});
  return line;
}

std::string BuildOggdecCommand(const DecoderRow& oggdec, const std::string& oggCopy) {
  return FillTemplate(oggdec.commandTemplate, {oggCopy});
}

std::string BuildWmadecCommand(const std::string& src, const WmadecOptions* options) {
  const DecoderRow& wma = *FindDecoderRow(Decoder::Wma);
  if (options == nullptr) return FillTemplate(wma.formatUnknownTemplate, {src});
  return FillTemplate(wma.commandTemplate,
                      {std::to_string(options->bitsPerSample), std::to_string(options->samplesPerSecond),
                       std::to_string(options->channels), src});
}

std::string BuildDtsdecCommand(const DecoderRow& dtsdec, const std::string& src) {
  return FillTemplate(dtsdec.commandTemplate, {src});
}

std::string BuildWavegainCommand(int gainDb, int dither, const std::string& wav) {
  return FillTemplate(R"(wavegain.exe -t -r -g %s -y -d %s "%s")",
                      {std::to_string(gainDb), std::to_string(dither), wav});
}

}  // namespace tavrix
