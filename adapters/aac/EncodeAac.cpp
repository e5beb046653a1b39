#include "adapters/aac/EncodeAac.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "adapters/support/AdapterSupport.h"
#include "adapters/support/FfmpegEncode.h"
#include "platform/Paths.h"

namespace tavrix::adapters {

namespace {

struct AacProfileRow {
  AacProfile profile;
  const char* name;           // for messages
  const char* ffmpegProfile;  // nullptr: no free encoder
  bool experimental;          // ffmpeg asks for -strict experimental
  bool mpeg2;                 // an ADTS stream marks itself MPEG-2
};

constexpr AacProfileRow kAacProfiles[] = {
    {AacProfile::kLow, "LC", "aac_low", false, false},
    {AacProfile::kMain, "Main", "aac_main", false, false},
    {AacProfile::kLtp, "LTP", "aac_ltp", true, false},
    {AacProfile::kMpeg2Low, "MPEG-2 LC", "mpeg2_aac_low", false, true},
    {AacProfile::kHe, "HE-AAC", nullptr, false, false},
    {AacProfile::kHeV2, "HE-AACv2", nullptr, false, false},
};

// ffmpeg's VBR scale: below 0.1 it produces no usable stream, above 2 it adds nothing.
constexpr double kLowestQuality = 0.1;
constexpr double kHighestQuality = 2.0;

struct ContainerRow {
  const char* extension;
  const char* muxer;
};

// By the output's extension; any other extension is MP4.
constexpr const char* kAdtsMuxer = "adts";
constexpr ContainerRow kContainers[] = {{"aac", kAdtsMuxer}, {"m4a", "ipod"}};
constexpr const char* kDefaultMuxer = "mp4";

const char* MuxerFor(const std::string& output) {
  const std::string extension = ExtensionOf(FileNamePart(output));
  for (const ContainerRow& row : kContainers) {
    if (EqualsNoCase(extension, row.extension)) return row.muxer;
  }
  return kDefaultMuxer;
}

std::string Number(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3).ptr;
  return std::string(text, end);
}

std::string Flag(bool on) {
  return on ? "1" : "0";
}

}  // namespace

int EncodeAac(std::string_view adapter, const AacRequest& request) {
  const auto row = std::find_if(std::begin(kAacProfiles), std::end(kAacProfiles),
                                [&](const AacProfileRow& r) { return r.profile == request.profile; });
  if (row == std::end(kAacProfiles)) return Fail(adapter, "unknown AAC profile", kEncodeFailedStatus);
  if (row->ffmpegProfile == nullptr) {
    return Fail(adapter,
                std::string(row->name) +
                    " has no free encoder on this system (ffmpeg encodes LC, Main and "
                    "LTP only); nothing was written",
                kEncodeFailedStatus);
  }

  FfmpegEncode job{request.source, request.output, MuxerFor(request.output), {"-c:a", "aac"}};
  auto& args = job.codecArgs;
  if (row->experimental) args.insert(args.end(), {"-strict", "experimental"});
  args.insert(args.end(), {"-profile:a", row->ffmpegProfile});
  if (request.bitRate) {
    args.insert(args.end(), {"-b:a", std::to_string(*request.bitRate)});
  } else if (request.quality) {
    args.insert(args.end(), {"-q:a", Number(std::clamp(*request.quality, kLowestQuality, kHighestQuality))});
  }
  if (request.cutoff && *request.cutoff > 0)
    args.insert(args.end(), {"-cutoff", std::to_string(*request.cutoff)});
  if (request.tns) args.insert(args.end(), {"-aac_tns", Flag(*request.tns)});
  if (request.pns) args.insert(args.end(), {"-aac_pns", Flag(*request.pns)});
  if (request.mono) args.insert(args.end(), {"-ac", "1"});
  if (row->mpeg2 && job.muxer == kAdtsMuxer) args.insert(args.end(), {"-write_mpeg2", "1"});
  return EncodeWithFfmpeg(adapter, job);
}

}  // namespace tavrix::adapters
