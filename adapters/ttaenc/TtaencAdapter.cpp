// ttaenc: ffmpeg's lossless TTA encoder and decoder ("-e SRC -o DST" and "-d SRC -o DST").
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "adapters/support/Ffmpeg.h"
#include "adapters/support/FfmpegEncode.h"
#include "adapters/ttaenc/Ttaenc.h"

namespace tavrix::adapters {

namespace {

// The sample size in a TTA1 header: "TTA1", format (2), channels (2), bits per sample (2), …
std::optional<int> TtaBitsPerSample(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[10];
  if (!in.read(head, sizeof head) || std::string_view(head, 4) != "TTA1") return std::nullopt;
  return static_cast<unsigned char>(head[8]) | static_cast<unsigned char>(head[9]) << 8;
}

}  // namespace

int ServeTtaenc(const std::vector<std::string>& args, std::string_view name) {
  if (args.size() != 5 || args[3] != "-o" || (args[1] != "-e" && args[1] != "-d"))
    return Usage(name, "expected: -e|-d SOURCE -o TARGET");
  if (args[1] == "-d")
    return FfmpegDecodeToWav(std::string(name), args[2], args[4], TtaBitsPerSample(args[2]));
  // Lossless: the samples must come back bit for bit, with no encoder tag in the stream.
  return EncodeWithFfmpeg(
      name, {args[2], args[4], "tta", {"-c:a", "tta", "-fflags", "+bitexact", "-flags", "+bitexact"}});
}

}  // namespace tavrix::adapters
