#include "tests/e2e/ProbeAudio.h"

#include <cstdlib>
#include <sstream>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

namespace tavrix::test {

std::optional<std::string> ProgramOutput(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  TempDir scratch;
  ChildSpec spec;
  spec.argv = args;
  spec.stdinFile = "/dev/null";
  spec.stdoutFile = scratch / "out";
  spec.stderrFile = "/dev/null";
  if (WaitChild(StartChild(spec)).status != 0) return std::nullopt;
  return ReadFile(spec.stdoutFile);
}

std::optional<ProbedAudio> ProbeAudio(const std::string& path) {
  const auto layout = ProgramOutput({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                     "stream=channels,sample_rate", "-of", "default=nw=1", path});
  if (!layout) return std::nullopt;
  ProbedAudio audio;
  std::istringstream lines(*layout);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("channels=")) audio.channels = std::atoi(line.c_str() + 9);
    if (line.starts_with("sample_rate=")) audio.sampleRate = std::atoi(line.c_str() + 12);
  }
  if (audio.channels <= 0 || audio.sampleRate <= 0) return std::nullopt;
  const auto samples = ProgramOutput({"ffmpeg", "-v", "error", "-nostdin", "-i", path, "-map", "0:a:0", "-f",
                                      "s16le", "-c:a", "pcm_s16le", "-"});
  if (!samples) return std::nullopt;
  const std::size_t frames = samples->size() / 2 / static_cast<std::size_t>(audio.channels);
  audio.seconds = static_cast<double>(frames) / audio.sampleRate;
  for (std::size_t i = 0; i + 1 < samples->size(); i += 2) {
    const auto s = static_cast<std::int16_t>(static_cast<unsigned char>((*samples)[i]) |
                                             static_cast<unsigned char>((*samples)[i + 1]) << 8);
    audio.peak = std::max(audio.peak, std::abs(static_cast<int>(s)));
  }
  return audio;
}

}  // namespace tavrix::test
