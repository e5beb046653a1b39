// The audio part of a source: tags and metadata before and after it do not count.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/TestSupport.h"
#include "tools/AudioPayload.h"

namespace tavrix {
namespace {

std::string Le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

std::string Id3v2(std::uint32_t body, bool footer = false) {
  std::string tag = "ID3";
  tag += '\4';
  tag += '\0';
  tag += static_cast<char>(footer ? 0x10 : 0);
  for (int shift : {21, 14, 7, 0}) tag += static_cast<char>((body >> shift) & 0x7F);
  tag += std::string(body, 'p');
  if (footer) tag += "3DI" + std::string(7, '\0');
  return tag;
}

std::string FlacBlock(bool last, std::uint32_t size) {
  std::string block;
  block += static_cast<char>((last ? 0x80 : 0) | 6);  // a picture
  block += static_cast<char>(size >> 16);
  block += static_cast<char>(size >> 8);
  block += static_cast<char>(size);
  return block + std::string(size, 'i');
}

std::string Ape(std::uint32_t items, bool header) {
  const std::string footer = "APETAGEX" + Le32(2000) + Le32(items + 32) + Le32(1) +
                             Le32(header ? 0x80000000u : 0) + std::string(8, '\0');
  return (header ? std::string(32, 'h') : std::string()) + std::string(items, 'a') + footer;
}

std::string Id3v1() {
  return "TAG" + std::string(125, 't');
}

TEST(AudioPayload, LeadingAndTrailingTagsAreNotAudio) {
  const std::string audio(5000, '\xFF');
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"bare audio", audio},
      {"ID3v2 with a picture", Id3v2(700000) + audio},
      {"ID3v2 with a footer, twice", Id3v2(100, true) + Id3v2(50) + audio},
      {"FLAC metadata with a picture", "fLaC" + FlacBlock(false, 34) + FlacBlock(true, 700000) + audio},
      {"ID3v2 before FLAC metadata", Id3v2(64) + "fLaC" + FlacBlock(true, 34) + audio},
      {"ID3v1", audio + Id3v1()},
      {"APEv2 with header, then ID3v1", audio + Ape(300, true) + Id3v1()},
      {"APEv2 without header", audio + Ape(300, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::WriteFile(dir / "a.src", c.bytes);
    EXPECT_EQ(OpenSourcePayloadSize(dir / "a.src"), std::optional<std::uint32_t>(audio.size()));
  }
}

TEST(AudioPayload, TagsClaimingMoreThanTheFileLeaveNoAudioAndAPipeIsNoSource) {
  test::TempDir dir;
  test::WriteFile(dir / "short.mp3", Id3v2(100).substr(0, 40));
  EXPECT_EQ(OpenSourcePayloadSize(dir / "short.mp3"), std::optional<std::uint32_t>(0));
  ASSERT_EQ(mkfifo((dir / "pipe.mp3").c_str(), 0644), 0);
  EXPECT_EQ(OpenSourcePayloadSize(dir / "pipe.mp3"), std::nullopt);  // returns at once
  EXPECT_EQ(OpenSourcePayloadSize(dir / "missing.mp3"), std::nullopt);
}

// A footer whose size field claims less than the footer itself still counts as a footer.
TEST(AudioPayload, AnApeFooterClaimingNoSizeEndsTheWalk) {
  test::TempDir dir;
  std::string footer = Ape(0, false);
  footer.replace(12, 4, Le32(0));
  test::WriteFile(dir / "a.mpc", std::string(100, 'a') + footer + footer);
  EXPECT_EQ(OpenSourcePayloadSize(dir / "a.mpc"), std::optional<std::uint32_t>(100));
}

}  // namespace
}  // namespace tavrix
