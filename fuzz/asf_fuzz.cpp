// The ASF header reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCodePage.h"
#include "tags/AsfHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tavrix::fuzz::ChooseCodePages(data[0]);
  tavrix::TagSet tagSet;
  tavrix::WaveFormatBlock format{};
  tavrix::ParseAsfHeader(tavrix::SpanByteSource({data + 1, size - 1}), tagSet, format);
  return 0;
}
