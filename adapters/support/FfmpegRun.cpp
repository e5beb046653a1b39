#include "adapters/support/FfmpegRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "adapters/support/WavLayout.h"

namespace tavrix::adapters {

namespace {

constexpr std::string_view kWriteErrors[] = {"Error writing", "No space left on device",
                                             "Disk quota exceeded", "Input/output error", "File too large"};

constexpr std::string_view kOutTime = "out_time_us=";

// The last report is the whole; only a report that says it ended counts.
std::optional<double> LastOutTime(const std::string& report) {
  if (report.rfind("progress=end") == std::string::npos) return std::nullopt;
  const std::size_t at = report.rfind(kOutTime);
  if (at == std::string::npos) return std::nullopt;
  const char* first = report.data() + at + kOutTime.size();
  long long micros = 0;
  const auto [end, error] = std::from_chars(first, report.data() + report.size(), micros);
  if (error != std::errc() || end == first) return std::nullopt;
  return static_cast<double>(micros) / 1e6;
}

}  // namespace

bool ReportsWriteError(std::string_view errors) {
  for (std::string_view text : kWriteErrors)
    if (errors.find(text) != std::string_view::npos) return true;
  return false;
}

ToolExit RunFfmpeg(std::vector<std::string> args, const RunOptions& options,
                   std::optional<double>* muxedSeconds) {
  if (args.empty()) args.emplace_back("ffmpeg");
  args.insert(args.begin() + 1, "-xerror");
  // The report goes to a file of our own in the temporary folder, not beside the output, whose
  // disk may be the one that is full.
  const char* tmp = std::getenv("TMPDIR");
  std::optional<ScratchFile> progress;
  if (muxedSeconds) {
    *muxedSeconds = std::nullopt;
    progress.emplace(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp", "txt");
    if (!progress->Path().empty()) args.insert(args.begin() + 2, {"-progress", "file:" + progress->Path()});
  }
  std::string errors;
  ToolExit status = RunToolReadingErrors(std::move(args), options, errors);
  if (status && *status == 0 && ReportsWriteError(errors)) status.status = 1;
  if (muxedSeconds && progress && !progress->Path().empty()) {
    const int fd = open(progress->Path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      *muxedSeconds = LastOutTime(ReadToEnd(fd));
      close(fd);
    }
  }
  return status;
}

std::optional<double> DecodedSeconds(const std::string& path, bool strict) {
  std::vector<std::string> args{"ffmpeg", "-nostdin", "-v", "error"};
  if (strict) args.push_back("-xerror");
  args.insert(args.end(), {"-i", "file:" + path, "-map", "0:a:0", "-f", "null", "-progress", "pipe:1", "-"});
  const CapturedRun run = CaptureTool(args);
  if (!run || *run != 0) return std::nullopt;
  return LastOutTime(run.output);
}

bool OutputHoldsInput(std::string_view adapter, const std::string& output, double inputSeconds) {
  if (!FindRealTool("ffmpeg")) return true;
  const std::optional<double> seconds = DecodedSeconds(output, true);
  if (seconds && *seconds + kLengthShortfall >= inputSeconds) return true;
  char text[128];
  if (seconds) {
    std::snprintf(text, sizeof text, "the output holds %.3f of %.3f s; it was cut", *seconds, inputSeconds);
  } else {
    std::snprintf(text, sizeof text, "the output cannot be decoded whole (%.3f s expected)", inputSeconds);
  }
  Say(adapter, text);
  return false;
}

bool MuxedHoldsSource(std::string_view adapter, double muxedSeconds, const std::string& source) {
  const std::optional<double> seconds = SourceSeconds(source);
  if (!seconds || muxedSeconds + kLengthShortfall >= *seconds) return true;
  char text[128];
  std::snprintf(text, sizeof text, "the output holds %.3f of %.3f s; it was cut", muxedSeconds, *seconds);
  Say(adapter, text);
  return false;
}

std::optional<double> SourceSeconds(const std::string& source) {
  if (const std::optional<WavLayout> layout = ReadWavLayout(source); layout && layout->sampleRate > 0)
    return static_cast<double>(layout->Frames()) / layout->sampleRate;
  return DecodedSeconds(source, false);
}

bool OutputHoldsSource(std::string_view adapter, const std::string& output, const std::string& source) {
  if (!FindRealTool("ffmpeg")) return true;
  const std::optional<double> seconds = SourceSeconds(source);
  return !seconds || OutputHoldsInput(adapter, output, *seconds);
}

}  // namespace tavrix::adapters
