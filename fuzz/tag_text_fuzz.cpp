// The tag listing parser on arbitrary bytes, as an OEM listing (tag.exe) and as a UTF-8 one (tg.exe).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzCodePage.h"
#include "tags/ReadTagText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tavrix::fuzz::ChooseCodePages(data[0]);
  const std::string_view listing(reinterpret_cast<const char*>(data + 1), size - 1);
  for (bool oemText : {true, false}) {
    tavrix::TagSet tagSet;
    tavrix::ParseTagText(listing, tagSet, oemText);
    const auto& track = tagSet[tavrix::kTagTrack];
    if (track && track->find(' ') != std::string::npos) std::abort();
  }
  return 0;
}
