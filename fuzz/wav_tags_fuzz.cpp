// The WAV tag reader (RIFF INFO fields and an "id3 " chunk) on arbitrary bytes, and the pictures
// of the ID3v2 tag it finds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzCodePage.h"
#include "tags/Id3v2Pictures.h"
#include "tags/PictureSideFile.h"
#include "tags/WavTags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tavrix::fuzz::ChooseCodePages(data[0]);
  const tavrix::SpanByteSource file({data + 1, size - 1});
  const std::optional<tavrix::WavTags> tags = tavrix::ReadWavTags(file);
  if (tags.has_value() != tavrix::IsRiffWave(file)) std::abort();
  if (!tags) return 0;
  if (tags->id3Block && tags->id3Block->size() > size) std::abort();
  const tavrix::TagSet merged = tavrix::MergedWavTagSet(*tags);
  if (tags->id3Block) tavrix::PictureSideFileBytes(tavrix::ReadId3v2Pictures(*tags->id3Block));
  return 0;
}
