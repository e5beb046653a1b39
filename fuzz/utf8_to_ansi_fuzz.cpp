// The listing's UTF-8 conversion on arbitrary bytes: never longer than its input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzCodePage.h"
#include "tags/TagTextConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tavrix::fuzz::ChooseCodePages(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto out = tavrix::tags::Utf8ToAnsi(text);
  if (out.has_value() == text.empty()) std::abort();
  if (out && out->size() > text.size()) std::abort();
  return 0;
}
