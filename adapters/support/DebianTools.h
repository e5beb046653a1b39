#pragma once
// The Debian tools the adapters hand their work to, each with the package that brings it: the one
// place a missing tool's message takes its package from.
#include <algorithm>
#include <array>
#include <string_view>

namespace tavrix::adapters {

struct DebianTool {
  std::string_view tool;
  std::string_view package;
};

inline constexpr auto kDebianTools = std::to_array<DebianTool>({
    {.tool = "ffmpeg", .package = "ffmpeg"},
    {.tool = "ffprobe", .package = "ffmpeg"},
    {.tool = "oggenc", .package = "vorbis-tools"},
    {.tool = "mpcenc", .package = "musepack-tools"},
    {.tool = "wavpack", .package = "wavpack"},
    {.tool = "wvunpack", .package = "wavpack"},
    {.tool = "jmac", .package = "libjmac-java"},
    {.tool = "java", .package = "default-jre-headless"},
    {.tool = "faad", .package = "faad"},
});

// The package of `tool`; the tool's own name when the table has none.
constexpr std::string_view DebianPackageOf(std::string_view tool) {
  const auto row = std::find_if(kDebianTools.begin(), kDebianTools.end(),
                                [tool](const DebianTool& t) { return t.tool == tool; });
  return row == kDebianTools.end() ? tool : row->package;
}

}  // namespace tavrix::adapters
