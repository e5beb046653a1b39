// The readers that take a result's length from its own frames and tables, on arbitrary bytes: the first
// byte picks the format, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "tools/ResultLength.h"

namespace {

// The seeds in fuzz/corpus/result_length start with their format's index here.
constexpr std::string_view kExtensions[] = {"flac", "mp3", "wv",  "ogg", "opus", "aac",
                                            "tta",  "m4a", "wma", "mpc", "ape"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view extension = kExtensions[data[0] % std::size(kExtensions)];
  // Counts in the bytes may claim any length (a whole Ogg page any granule); what is checked here is that
  // no reader reads outside them, overflows or fails to end.
  (void)tavrix::ReadResultLengthOf(std::span(data + 1, size - 1), extension);
  return 0;
}
