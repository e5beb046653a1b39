#include "tests/e2e/AdapterTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

namespace tavrix::test {

namespace {

std::uint32_t Le(const std::string& b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = 0; i < size; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(b[at + i])} << (8 * i);
  return v;
}

// A sample of `bytes` bytes at `at`, at full scale 1.
double SampleAt(const std::string& b, std::size_t at, int bytes) {
  if (bytes == 1) return (static_cast<int>(static_cast<std::uint8_t>(b[at])) - 128) / 128.0;
  const int bits = 8 * bytes;
  std::int64_t v = Le(b, at, bytes);
  if (v >= (std::int64_t{1} << (bits - 1))) v -= std::int64_t{1} << bits;
  return std::ldexp(static_cast<double>(v), 1 - bits);
}

double LevelOf(double sumOfSquares, std::uint64_t count) {
  if (count == 0 || sumOfSquares <= 0) return -200;
  return 10 * std::log10(sumOfSquares / static_cast<double>(count));
}

}  // namespace

std::string AdapterPath(const std::string& name) {
  return std::string(TAVRIX_ADAPTERS_DIR) + "/" + name;
}

ProgramResult RunProgram(const ProgramRun& run) {
  const std::string errFile = TempRoot() + "/adapter-run-" + std::to_string(getpid()) + ".err";
  std::vector<std::string> argv{run.program};
  argv.insert(argv.end(), run.args.begin(), run.args.end());
  ChildSpec spec;
  spec.argv = argv;
  spec.folder = run.folder;
  spec.path = run.path;
  spec.stderrFile = errFile;
  if (!run.stdoutFile.empty()) spec.stdoutFile = run.stdoutFile;
  if (run.fileSizeLimit >= 0) spec.fileSizeLimit = static_cast<unsigned long>(run.fileSizeLimit);
  ProgramResult result;
  result.status = WaitChild(StartChild(spec)).status;
  result.err = ReadFile(errFile);
  unlink(errFile.c_str());
  return result;
}

std::optional<WavAudio> ReadWavAudio(const std::string& b) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
  WavAudio wav;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::uint32_t size = Le(b, at + 4, 4);
    if (id == "fmt " && size >= 16 && at + 24 <= b.size()) {
      const std::uint32_t tag = Le(b, at + 8, 2);
      if (tag != 1 && tag != 0xFFFE) return std::nullopt;
      wav.channels = Le(b, at + 10, 2);
      wav.rate = Le(b, at + 12, 4);
      wav.bits = Le(b, at + 22, 2);
    } else if (id == "data") {
      const int bytes = static_cast<int>(wav.bits / 8);
      if (wav.channels == 0 || bytes < 1 || bytes > 3) return std::nullopt;
      const std::size_t held = std::min<std::size_t>(size, b.size() - at - 8);
      wav.frames = held / (bytes * wav.channels);
      double sum = 0;
      const std::size_t count = wav.frames * wav.channels;
      for (std::size_t i = 0; i < count; ++i) {
        const double s = SampleAt(b, at + 8 + i * bytes, bytes);
        sum += s * s;
      }
      wav.levelDb = LevelOf(sum, count);
      return wav;
    }
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

double RawLevelDb(const std::string& bytes) {
  double sum = 0;
  const std::size_t count = bytes.size() / 2;
  for (std::size_t i = 0; i < count; ++i) {
    const double s = SampleAt(bytes, 2 * i, 2);
    sum += s * s;
  }
  return LevelOf(sum, count);
}

}  // namespace tavrix::test
