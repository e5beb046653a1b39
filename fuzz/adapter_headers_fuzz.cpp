// The adapters' readers of outside headers on arbitrary bytes, as a file: the Ogg Vorbis length,
// the APE frame count and sample size.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "adapters/mac/ApeHeader.h"
#include "adapters/support/OggLength.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* tmp = std::getenv("TMPDIR");
  static const std::string path =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/tavrix-headers-fuzz-" + std::to_string(getpid());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  if (const auto seconds = tavrix::adapters::OggVorbisSeconds(path); seconds && *seconds < 0) std::abort();
  (void)tavrix::adapters::ApeTotalFrames(path);
  (void)tavrix::adapters::ApeBitsPerSample(path);
  std::remove(path.c_str());
  return 0;
}
