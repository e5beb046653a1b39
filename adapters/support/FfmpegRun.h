#pragma once
// ffmpeg as a substitute: its write errors are failures even where its exit status says
// otherwise, and what it wrote is measured by decoding it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/support/AdapterSupport.h"

namespace tavrix::adapters {

// Runs `args` (args[0] "ffmpeg") with -xerror, so that an error ends it. Its exit status, at
// least 1 when its standard error reports a write error ("Error writing", "No space left on
// device"), or why it could not be started. With `muxedSeconds`, ffmpeg also reports how many
// seconds of audio it wrote (nothing there when it did not say).
ToolExit RunFfmpeg(std::vector<std::string> args, const RunOptions& options = {},
                   std::optional<double>* muxedSeconds = nullptr);

// Whether ffmpeg's standard error reports that it could not write its output.
bool ReportsWriteError(std::string_view errors);

// The seconds of audio the first audio stream of `path` decodes to; nothing when it cannot be
// decoded (`strict`: nor without a decoding error) or ffmpeg is not installed.
std::optional<double> DecodedSeconds(const std::string& path, bool strict);

// The most an output may fall short of its input's length (encoder frames at the ends).
inline constexpr double kLengthShortfall = 0.05;

// Whether `output` holds the `inputSeconds` of its input, by decoding it. Without ffmpeg there is
// nothing to measure with and the check passes (the tool's own status still counts); a failure
// prints why.
bool OutputHoldsInput(std::string_view adapter, const std::string& output, double inputSeconds);

// The length of `source` in seconds: from its header when it is a PCM WAV, else by decoding it
// (not strictly); nothing when neither works.
std::optional<double> SourceSeconds(const std::string& source);

// OutputHoldsInput against the length of `source`; passes when the source cannot be measured.
bool OutputHoldsSource(std::string_view adapter, const std::string& output, const std::string& source);

// Whether `muxedSeconds` (what a writer reports having written) holds the length of `source`;
// passes when the source cannot be measured. A failure prints why.
bool MuxedHoldsSource(std::string_view adapter, double muxedSeconds, const std::string& source);

}  // namespace tavrix::adapters
