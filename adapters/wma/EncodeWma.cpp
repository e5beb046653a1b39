#include <algorithm>
#include <string>
#include <string_view>

#include "adapters/support/AdapterSupport.h"
#include "adapters/support/ArgumentNumbers.h"
#include "adapters/support/FfmpegEncode.h"
#include "adapters/wma/WmaRequest.h"
#include "platform/CodePage.h"

namespace tavrix::adapters {

namespace {

struct TagOption {
  const char* option;
  const char* metadataKey;  // ffmpeg's ASF muxer writes it as the matching WMA attribute
};

constexpr TagOption kTagOptions[] = {
    {"-title", "title"},   {"-author", "artist"}, {"-description", "comment"},
    {"-album", "album"},   {"-year", "WM/Year"},  // the muxer writes "date" under that very name
    {"-trackno", "track"}, {"-genre", "genre"},
};

struct CodecRow {
  const char* codec;
  const char* unsupported;  // nullptr: served by wmav2
};

constexpr CodecRow kCodecs[] = {
    {"", nullptr},  // WM8EUTIL: WMA 8
    {"WMA9STD", nullptr},
    {"WMA9PRO", "WMA 9 Professional"},
    {"WMSP9", "WMA 9 Voice"},
    {"WMA9LSL", "WMA 9 Lossless"},
};

struct ModeRow {
  int mode;
  const char* unsupported;  // nullptr: served as CBR
};

// 1 (two-pass CBR) and 3 (bit-rate VBR) keep their bit rate on average in one CBR pass.
constexpr ModeRow kModes[] = {
    {0, nullptr}, {1, nullptr}, {2, "quality-based VBR"}, {3, nullptr}, {4, "peak-constrained VBR"}};

struct RateRow {
  int kiloHertz;  // as the setting names write it
  int hertz;
};

constexpr RateRow kRates[] = {{8, 8000},   {11, 11025}, {16, 16000}, {22, 22050},
                              {32, 32000}, {44, 44100}, {48, 48000}};

// ffmpeg's wmav2 refuses lower bit rates; the nearest it takes is used instead.
constexpr int kLowestKbps = 24;

struct Setting {
  int kbps = 0;
  int hertz = 0;
  int channels = 0;
};

// "<kbps>_<kHz>_<channels>".
std::optional<Setting> ParseSetting(const std::string& text) {
  const std::size_t first = text.find('_');
  const std::size_t second = first == std::string::npos ? first : text.find('_', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const auto kbps = WholeNumber(std::string_view(text).substr(0, first));
  const auto kiloHertz = WholeNumber(std::string_view(text).substr(first + 1, second - first - 1));
  const auto channels = WholeNumber(std::string_view(text).substr(second + 1));
  if (!kbps || !kiloHertz || !channels || *kbps <= 0 || (*channels != 1 && *channels != 2))
    return std::nullopt;
  for (const RateRow& rate : kRates) {
    if (rate.kiloHertz == *kiloHertz) return Setting{*kbps, rate.hertz, *channels};
  }
  return std::nullopt;
}

std::string Unsupported(const char* what) {
  return std::string(what) +
         " has no free encoder on this system (ffmpeg encodes WMA 8 / WMA 9 Standard "
         "CBR only); nothing was written";
}

}  // namespace

std::optional<WmaRequest> ParseWmaArguments(const std::vector<std::string>& args, std::string& error) {
  WmaRequest request;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) {
      error = "option " + option + " needs a value";
      return std::nullopt;
    }
    const std::string& value = args[i + 1];
    const auto tag = std::find_if(std::begin(kTagOptions), std::end(kTagOptions),
                                  [&](const TagOption& t) { return option == t.option; });
    if (tag != std::end(kTagOptions)) {
      request.tags.emplace_back(tag->metadataKey, value);
    } else if (option == "-input") {
      request.source = value;
    } else if (option == "-output") {
      request.output = value;
    } else if (option == "-a_codec") {
      request.codec = value;
    } else if (option == "-a_setting") {
      request.setting = value;
    } else if (option == "-a_mode" || option == "-a_content") {
      const std::optional<int> number = WholeNumber(value);
      if (!number) {
        error = "option " + option + " needs a number";
        return std::nullopt;
      }
      (option == "-a_mode" ? request.mode : request.content) = *number;
    } else {
      error = "unknown option " + option;
      return std::nullopt;
    }
  }
  if (request.source.empty() || request.output.empty() || request.setting.empty()) {
    error = "usage: -input SOURCE -output TARGET -a_setting SETTING [options]";
    return std::nullopt;
  }
  return request;
}

int EncodeWma(std::string_view adapter, const WmaRequest& request) {
  const auto codec = std::find_if(std::begin(kCodecs), std::end(kCodecs),
                                  [&](const CodecRow& c) { return request.codec == c.codec; });
  if (codec == std::end(kCodecs)) return Fail(adapter, "unknown codec " + request.codec, kEncodeFailedStatus);
  if (codec->unsupported) return Fail(adapter, Unsupported(codec->unsupported), kEncodeFailedStatus);
  if (request.mode) {
    const auto mode = std::find_if(std::begin(kModes), std::end(kModes),
                                   [&](const ModeRow& m) { return *request.mode == m.mode; });
    if (mode == std::end(kModes))
      return Fail(adapter, "unknown mode " + std::to_string(*request.mode), kEncodeFailedStatus);
    if (mode->unsupported) return Fail(adapter, Unsupported(mode->unsupported), kEncodeFailedStatus);
  }
  const std::optional<Setting> setting = ParseSetting(request.setting);
  if (!setting) return Fail(adapter, "unknown setting " + request.setting, kEncodeFailedStatus);
  int kbps = setting->kbps;
  if (kbps < kLowestKbps) {
    Say(adapter, std::to_string(kbps) + " kbit/s is below what the free encoder takes: " +
                     std::to_string(kLowestKbps) + " kbit/s instead");
    kbps = kLowestKbps;
  }

  FfmpegEncode job{request.source,
                   request.output,
                   "asf",
                   {"-c:a", "wmav2", "-b:a", std::to_string(kbps * 1000), "-ar",
                    std::to_string(setting->hertz), "-ac", std::to_string(setting->channels)}};
  for (const auto& [key, value] : request.tags) {
    // The command line is in the ANSI code page, as the Windows tools read it; ffmpeg takes UTF-8.
    job.codecArgs.insert(job.codecArgs.end(), {"-metadata", key + "=" + AnsiToUtf8(value)});
  }
  return EncodeWithFfmpeg(adapter, job);
}

int ParseAndEncodeWma(std::string_view adapter, const std::vector<std::string>& args) {
  std::string error;
  const std::optional<WmaRequest> request = ParseWmaArguments(args, error);
  if (!request) return Usage(adapter, error);
  return EncodeWma(adapter, *request);
}

}  // namespace tavrix::adapters
