// The audio a WAV really holds, whatever its header claims.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestSupport.h"
#include "tools/WavLength.h"

namespace tavrix {
namespace {

std::string Le(std::uint32_t v, int size) {
  std::string b;
  for (int i = 0; i < size; ++i) b += static_cast<char>(v >> (8 * i));
  return b;
}

// 16-bit stereo at 44100 Hz: 4 bytes a frame. `claimed` is the data size the header states.
std::string Wav(std::uint32_t claimed, std::uint32_t present, const std::string& after = {}) {
  return "RIFF" + Le(36 + present, 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(2, 2) + Le(44100, 4) +
         Le(176400, 4) + Le(4, 2) + Le(16, 2) + "LIST" + Le(4, 4) + "INFO" + "data" + Le(claimed, 4) +
         std::string(present, '\1') + after;
}

TEST(WavLength, CountsTheSamplesPresentUnlessAChunkAfterThemShowsWhereTheyEnd) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::uint64_t> frames;
  };
  const Case cases[] = {
      {"finished", Wav(4000, 4000), 1000},
      {"unfinished: claims 0", Wav(0, 4000), 1000},
      {"cut short: claims more", Wav(40000, 4000), 1000},
      {"claims less, nothing after", Wav(400, 4000), 1000},
      {"claims less, a chunk after", Wav(400, 400, "id3 " + Le(4, 4) + "abcd"), 100},
      {"header only", Wav(4000, 0), 0},
      {"random bytes", std::string(5000, '\x5a'), std::nullopt},
      {"RIFF without data", Wav(0, 0).substr(0, 44), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::WriteFile(dir / "a.wav", c.bytes);
    const std::optional<WavLength> length = MeasureWavAudio(dir / "a.wav");
    ASSERT_EQ(length.has_value(), c.frames.has_value());
    if (!length) continue;
    EXPECT_EQ(length->frames, *c.frames);
    EXPECT_EQ(length->rate, 44100u);
  }
}

}  // namespace
}  // namespace tavrix
