#include "adapters/decoders/DecoderAdapters.h"

namespace tavrix::adapters {

std::vector<std::string> FfmpegDecodeArguments(const std::string& source) {
  // Through the file: protocol, so that no name is read as another protocol ("concat:a|b").
  return {"ffmpeg", "-nostdin",       "-hide_banner", "-loglevel", "error",
          "-i",     "file:" + source, "-map",         "0:a:0",     "-map_metadata",
          "-1",     "-fflags",        "+bitexact",    "-flags:a",  "+bitexact"};
}

}  // namespace tavrix::adapters
