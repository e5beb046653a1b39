// The adapters' WAV layout reader and plain PCM copy on arbitrary bytes, as a file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "adapters/support/WavLayout.h"

namespace {

std::string FuzzFile(const char* role) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/tavrix-wav-fuzz-" + std::to_string(getpid()) + role;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string in = FuzzFile(".in"), out = FuzzFile(".out");
  std::FILE* file = std::fopen(in.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  if (const auto layout = tavrix::adapters::ReadWavLayout(in)) {
    if (layout->dataOffset + layout->dataSize > size || layout->blockAlign == 0) std::abort();
    tavrix::adapters::WritePlainPcm(in, *layout, out);
    std::remove(out.c_str());
  }
  std::remove(in.c_str());
  return 0;
}
