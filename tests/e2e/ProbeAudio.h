#pragma once
// An independent reading of an audio file: ffprobe for its layout, ffmpeg decoding every sample.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrix::test {

// Runs a program (searched on PATH) without a shell; its standard output, or nothing when it
// could not be run or did not exit with 0.
std::optional<std::string> ProgramOutput(const std::vector<std::string>& args);

struct ProbedAudio {
  int channels = 0;
  int sampleRate = 0;
  double seconds = 0;  // from the decoded samples
  int peak = 0;        // largest magnitude, 16-bit scale
};

std::optional<ProbedAudio> ProbeAudio(const std::string& path);

}  // namespace tavrix::test
