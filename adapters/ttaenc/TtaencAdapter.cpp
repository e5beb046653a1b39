// ttaenc: a real ttaenc on PATH, otherwise ffmpeg's lossless TTA encoder and decoder
// ("-e SRC -o DST" and "-d SRC -o DST").
#include <optional>
#include <string>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "adapters/support/Ffmpeg.h"
#include "adapters/support/FfmpegEncode.h"

using namespace tavrix::adapters;

int main(int argc, char** argv) {
  const std::string name = AdapterName(argv[0]);
  const std::vector<std::string> args(argv, argv + argc);
  if (std::optional<int> status = HandToRealTool(name, args)) return *status;

  if (args.size() != 5 || args[3] != "-o" || (args[1] != "-e" && args[1] != "-d"))
    return Fail(name, "expected: -e|-d SOURCE -o TARGET", 2);
  if (args[1] == "-d") return FfmpegDecodeToWav(name, args[2], args[4]);
  // Lossless: the samples must come back bit for bit, with no encoder tag in the stream.
  return EncodeWithFfmpeg(
      name, {args[2], args[4], "tta", {"-c:a", "tta", "-fflags", "+bitexact", "-flags", "+bitexact"}});
}
