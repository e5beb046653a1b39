// ttaenc: ffmpeg's lossless TTA encoder and decoder ("-e SRC -o DST" and "-d SRC -o DST").
#include <string>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "adapters/support/Ffmpeg.h"
#include "adapters/support/FfmpegEncode.h"
#include "adapters/ttaenc/Ttaenc.h"

namespace tavrix::adapters {

int ServeTtaenc(const std::vector<std::string>& args, std::string_view name) {
  if (args.size() != 5 || args[3] != "-o" || (args[1] != "-e" && args[1] != "-d"))
    return Usage(name, "expected: -e|-d SOURCE -o TARGET");
  if (args[1] == "-d") return FfmpegDecodeToWav(std::string(name), args[2], args[4]);
  // Lossless: the samples must come back bit for bit, with no encoder tag in the stream.
  return EncodeWithFfmpeg(
      name, {args[2], args[4], "tta", {"-c:a", "tta", "-fflags", "+bitexact", "-flags", "+bitexact"}});
}

}  // namespace tavrix::adapters
