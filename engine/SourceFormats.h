#pragma once
// The kinds of source the program converts, one row each: the extensions routed to it, when the
// row applies, what the worker does, and the decoder that turns it into WAV with its command line,
// not-started code, smallest WAV, exit rule and the padding the result check allows.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/JobRecord.h"
#include "engine/ResultCodes.h"

namespace tavrix {

// The decoders, named as the steps the worker asks for (the order is kept: tests name them by it).
enum class Decoder {
  Mp3,      // lame --decode (mp3, aif)
  AacFaad,  // faad (aac, m4a, mp4)
  AacNero,  // neroaacdec (m4a, mp4 with MP4DEC set)
  Ogg,
  Mpc,
  BeSweet,  // ac3, avi, vob, mpa, mp2
  Dts,
  Wma,
  Ape,
  WavPack,
  Flac,
  Ofr,
  Tta,
  Opus,
};

enum class RouteCondition {
  None,
  WavNeedsNoCopy,  // neither OGG output nor ReplayGain writes into the WAV
  Mp4DecoderSet,   // the setting MP4DEC asks for neroaacdec
};

enum class RouteAction {
  Decode,        // decode, then encode
  EncodeDirect,  // a WAV that needs no copy
  CopyWav,       // a WAV copied to a private name first (OGG output or ReplayGain)
};

// How a decoder's step runs its tool.
enum class DecodeStep {
  Template,    // the template filled with the source and the temporary WAV
  OggCopy,     // oggdec on a private copy of the source; it writes its WAV beside the copy
  ToStdout,    // dtsdec: the tool's standard output is the temporary WAV
  RawSamples,  // wmadec: raw samples on standard output, behind a WAV header of our own
};

enum class ExitRule {
  ExitCode,               // the tool's exit code is the result
  OutputCheckOnly,        // the exit code is ignored
  MinusOneIsDecodeError,  // -1 is reported as a decoding error
};

// The smallest WAV a decoder may leave: the source's audio size divided by `divisor` (not counted
// when 0), plus `added` bytes; in 32 bits, as the sizes are.
struct WavMinimum {
  std::uint32_t divisor = 1;
  std::uint32_t added = 0;

  constexpr std::uint32_t For(std::uint32_t sourceSize) const {
    return (divisor == 0 ? 0 : sourceSize / divisor) + added;
  }
};

struct DecoderRow {
  Decoder id;
  DecodeStep step = DecodeStep::Template;
  // The one form of a command line (FillTemplate): "%s" in double quotes takes the quoted value.
  // Template: the source, then the temporary WAV; OggCopy: the copy; ToStdout: the source;
  // RawSamples: bits, rate, channels, then the source.
  std::string_view commandTemplate;
  std::string_view azidGainGroup = {};          // appended, filled with AzidGain, when that is set
  std::string_view formatUnknownTemplate = {};  // RawSamples: the line when the source's format is unknown
  int notStartedCode;
  WavMinimum minimum = {};
  ExitRule exitRule = ExitRule::ExitCode;
  double paddingSeconds = 0.0;  // how far the encoder's delay and padding may move a result's length
};

struct SourceFormat {
  // Lower case, compared without regard to case; null after the last. (Plain pointers: GCC 12
  // cannot read a constant array of string views whose tail was left out.)
  std::array<const char*, 5> extensions;
  RouteCondition condition = RouteCondition::None;
  RouteAction action = RouteAction::Decode;
  std::optional<DecoderRow> decoder = {};  // none for a WAV, which is encoded as it is
};

// Tested from top to bottom; the first row whose extension matches and whose condition holds
// decides. A result is checked with the decoder that would route it as a source.
inline constexpr std::array<SourceFormat, 16> kSourceFormats{{
    {.extensions = {"mp3", "aif"},
     .decoder = DecoderRow{.id = Decoder::Mp3,
                           .commandTemplate = R"(lame.exe --decode -q 0 "%s" "%s")",
                           .notStartedCode = kLameNotStarted,
                           .minimum = {.divisor = 3},
                           .paddingSeconds = 0.1}},
    {.extensions = {"wav"}, .condition = RouteCondition::WavNeedsNoCopy, .action = RouteAction::EncodeDirect},
    {.extensions = {"wav"}, .action = RouteAction::CopyWav},
    {.extensions = {"m4a", "mp4"},
     .condition = RouteCondition::Mp4DecoderSet,
     .decoder = DecoderRow{.id = Decoder::AacNero,
                           .commandTemplate = R"(neroaacdec.exe  -if "%s" -of "%s")",  // two blanks
                           .notStartedCode = kNeroaacdecNotStarted,
                           .exitRule = ExitRule::MinusOneIsDecodeError,
                           .paddingSeconds = 0.15}},
    {.extensions = {"m4a", "mp4", "aac"},
     .decoder = DecoderRow{.id = Decoder::AacFaad,
                           .commandTemplate = R"(faad.exe -d "%s" -o "%s")",
                           .notStartedCode = kFaadNotStarted,
                           .paddingSeconds = 0.15}},
    {.extensions = {"ogg"},
     .decoder = DecoderRow{.id = Decoder::Ogg,
                           .step = DecodeStep::OggCopy,
                           .commandTemplate = R"(oggdec.exe -m "%s")",
                           .notStartedCode = kOggdecNotStarted,
                           .paddingSeconds = 0.05}},
    {.extensions = {"mpc"},
     .decoder = DecoderRow{.id = Decoder::Mpc,
                           .commandTemplate = R"(mpcdec.exe "%s" "%s")",
                           .notStartedCode = kMppdecNotStarted,
                           .minimum = {.added = 45},
                           .paddingSeconds = 0.1}},
    {.extensions = {"ac3", "avi", "vob", "mpa", "mp2"},
     .decoder = DecoderRow{.id = Decoder::BeSweet,
                           .commandTemplate = R"(besweet.exe -core( -2ch -input "%s" -output "%s" ))",
                           .azidGainGroup = " -azid( -g %s )",  // the setting as typed
                           .notStartedCode = kBesweetNotStarted,
                           .minimum = {.divisor = 0, .added = 50},
                           .paddingSeconds = 0.1}},
    {.extensions = {"dts"},
     .decoder = DecoderRow{.id = Decoder::Dts,
                           .step = DecodeStep::ToStdout,
                           .commandTemplate = R"(dtsdec.exe -o wav "%s")",
                           .notStartedCode = kDtsdecNotStarted,
                           .minimum = {.divisor = 0, .added = 100}}},
    {.extensions = {"wma"},
     .decoder = DecoderRow{.id = Decoder::Wma,
                           .step = DecodeStep::RawSamples,
                           .commandTemplate = R"(wmadec.exe -b %s -r %s -n %s "%s")",
                           .formatUnknownTemplate = R"(wmadec.exe "%s")",
                           .notStartedCode = kWmadecNotStarted,
                           .minimum = {.divisor = 0, .added = 50},
                           .paddingSeconds = 0.2}},
    {.extensions = {"ape"},
     .decoder = DecoderRow{.id = Decoder::Ape,
                           .commandTemplate = R"(mac.exe "%s" "%s" -d)",
                           .notStartedCode = kMacDecoderNotStarted}},
    {.extensions = {"wv"},
     .decoder = DecoderRow{.id = Decoder::WavPack,
                           .commandTemplate = R"(wvunpack.exe -y "%s" "%s")",
                           .notStartedCode = kWvunpackNotStarted}},
    {.extensions = {"flac"},
     .decoder = DecoderRow{.id = Decoder::Flac,
                           .commandTemplate = R"(flac.exe -d -f "%s" -o "%s")",
                           .notStartedCode = kFlacNotStarted}},
    {.extensions = {"ofr"},
     .decoder = DecoderRow{.id = Decoder::Ofr,
                           .commandTemplate = R"(ofr.exe --overwrite --decode "%s" --output "%s")",
                           .notStartedCode = kOfrNotStarted,
                           .exitRule = ExitRule::OutputCheckOnly}},
    {.extensions = {"tta"},
     .decoder = DecoderRow{.id = Decoder::Tta,
                           .commandTemplate = R"(ttaenc.exe -d "%s" -o "%s")",
                           .notStartedCode = kTtaencNotStarted,
                           .exitRule = ExitRule::OutputCheckOnly}},
    // A WAV header even where the temporary name would not end in ".wav".
    {.extensions = {"opus"},
     .decoder = DecoderRow{.id = Decoder::Opus,
                           .commandTemplate = R"(opusdec --force-wav "%s" "%s")",
                           .notStartedCode = kOpusdecNotStarted,
                           .paddingSeconds = 0.05}},
}};

// The row that routes a source of `extension` for a job with these options; null when none does
// (the type is not converted).
const SourceFormat* FindSourceFormat(std::string_view extension, const JobOptions& options);

// Whether some row routes `extension`, whatever the job's options.
bool RoutesExtension(std::string_view extension);

// The row of `decoder`; null when no row has it.
const DecoderRow* FindDecoderRow(Decoder decoder);

namespace source_formats_detail {

// Whether `extension` stands in a row before `row`, or in `row` before `slot`.
constexpr bool RoutedBefore(std::string_view extension, std::size_t row, std::size_t slot) {
  for (std::size_t r = 0; r <= row; ++r)
    for (std::size_t s = 0; s < (r == row ? slot : kSourceFormats[r].extensions.size()); ++s)
      if (const char* ext = kSourceFormats[r].extensions[s]; ext != nullptr && ext == extension) return true;
  return false;
}

// Calls `take` with every extension the rows route, once each, in the order of the rows.
template <typename Take>
constexpr void EachRoutedExtension(Take take) {
  for (std::size_t r = 0; r < kSourceFormats.size(); ++r)
    for (std::size_t s = 0; s < kSourceFormats[r].extensions.size(); ++s)
      if (const char* ext = kSourceFormats[r].extensions[s]; ext != nullptr && !RoutedBefore(ext, r, s))
        take(std::string_view(ext));
}

constexpr std::size_t CountRoutedExtensions() {
  std::size_t count = 0;
  EachRoutedExtension([&count](std::string_view) { ++count; });
  return count;
}

template <std::size_t N>
constexpr std::array<std::string_view, N> SortedRoutedExtensions() {
  std::array<std::string_view, N> list{};
  std::size_t count = 0;
  EachRoutedExtension([&](std::string_view ext) { list[count++] = ext; });
  std::sort(list.begin(), list.end());
  return list;
}

}  // namespace source_formats_detail

// Every extension the rows route, once each, in alphabetical order: the types named to the user.
inline constexpr auto kRoutedExtensions =
    source_formats_detail::SortedRoutedExtensions<source_formats_detail::CountRoutedExtensions()>();

}  // namespace tavrix
