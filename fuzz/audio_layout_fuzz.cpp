// The readers of a source's layout on arbitrary bytes: the audio a WAV really holds, the audio
// payload between leading and trailing tag blocks, where an Ogg stream's audio pages begin and
// what an MP4 file's media data holds. None may read past the file or claim more than it holds.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/AudioPayload.h"
#include "tools/Mp4MediaData.h"
#include "tools/OggHeaders.h"
#include "tools/WavLength.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = memfd_create("source", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (const auto payload = tavrix::OpenSourcePayloadSize(path); payload && *payload > size) std::abort();
  if (const auto length = tavrix::MeasureWavAudio(path); length && length->rate == 0) std::abort();
  if (const auto audio = tavrix::OggAudioStart(fd, 0, size); audio && *audio > size) std::abort();
  if (const auto media = tavrix::Mp4MediaDataSize(fd, 0, size); media && *media > size) std::abort();
  close(fd);
  return 0;
}
