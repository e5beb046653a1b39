// The ASF header readers (tags, audio format, pictures) on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzCodePage.h"
#include "tags/AsfHeader.h"
#include "tags/AsfPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tavrix::fuzz::ChooseCodePages(data[0]);
  tavrix::TagSet tagSet;
  tavrix::WaveFormatBlock format{};
  const tavrix::SpanByteSource file({data + 1, size - 1});
  tavrix::ParseAsfHeader(file, tagSet, format);
  for (const tavrix::TagPicture& picture : tavrix::ReadAsfPictures(file)) {
    if (picture.data.empty() || picture.data.size() > size) std::abort();
  }
  return 0;
}
