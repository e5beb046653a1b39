#pragma once
// What the adapter tests share: running a built adapter as a program, tones written as WAV, and
// reading a WAV back to its format and level.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestWav.h"

namespace tavrix::test {

// The built adapter of this name (in build/adapters/).
std::string AdapterPath(const std::string& name);

struct ProgramRun {
  std::string program;
  std::vector<std::string> args;    // after argv[0], which is the program
  std::string folder;               // its current folder
  std::optional<std::string> path;  // PATH for it; the test's own when not set
  std::string stdoutFile;           // its standard output; /dev/null when empty
  long fileSizeLimit = -1;          // bytes any file it writes may grow to; -1: no limit
};

struct ProgramResult {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string err;  // its standard error
};

ProgramResult RunProgram(const ProgramRun& run);

struct WavAudio {
  std::uint32_t channels = 0, rate = 0, bits = 0;
  std::uint64_t frames = 0;
  double levelDb = -200;  // RMS over every sample, dB below full scale
  double Seconds() const { return rate ? static_cast<double>(frames) / rate : 0; }
};

// Reads a PCM WAV (8, 16 or 24 bits, plain or extensible header); nothing when it is none.
std::optional<WavAudio> ReadWavAudio(const std::string& bytes);

// Raw 16-bit little-endian samples: their RMS level in dB below full scale.
double RawLevelDb(const std::string& bytes);

}  // namespace tavrix::test
