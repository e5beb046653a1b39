// The audio part of a source: tags and metadata before and after it do not count.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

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

// One Ogg page of stream `serial` holding `body` laced as `lacing`.
std::string OggPage(std::uint8_t flags, std::uint32_t serial, const std::string& lacing,
                    const std::string& body) {
  std::string page = "OggS";
  page += '\0';
  page += static_cast<char>(flags);
  page += std::string(8, '\0');  // granule position
  page += Le32(serial) + Le32(0) + Le32(0);
  page += static_cast<char>(lacing.size());
  return page + lacing + body;
}

// The lacing values of a packet of `size` bytes.
std::string Lacing(std::size_t size) {
  return std::string(size / 255, '\xFF') + static_cast<char>(size % 255);
}

// Packets laid on pages as an encoder does: the first alone on its page, then the others packed
// into pages of at most 255 lacing values, continued across pages; with `freshAudioPage` the
// packets from `firstAudio` on start a new page.
struct OggBuild {
  std::string bytes;
  std::size_t audio = 0;  // bytes of the pages holding audio packets
};

OggBuild OggStream(const std::vector<std::string>& packets, std::size_t firstAudio,
                   bool freshAudioPage = true, std::uint32_t serial = 7) {
  OggBuild build;
  build.bytes = OggPage(0x02, serial, Lacing(packets[0].size()), packets[0]);
  std::string lacing;
  std::string body;
  bool continued = false;
  bool audioOnPage = false;
  auto flush = [&](bool endsInPacket) {
    const std::string page = OggPage(continued ? 0x01 : 0, serial, lacing, body);
    build.bytes += page;
    if (audioOnPage) build.audio += page.size();
    lacing.clear();
    body.clear();
    continued = endsInPacket;
    audioOnPage = false;
  };
  for (std::size_t i = 1; i < packets.size(); ++i) {
    if (i == firstAudio && freshAudioPage && !lacing.empty()) flush(false);
    const std::string values = Lacing(packets[i].size());
    std::size_t taken = 0;
    for (std::size_t v = 0; v < values.size(); ++v) {
      if (lacing.size() == 255) flush(true);
      lacing += values[v];
      const std::size_t piece = static_cast<std::uint8_t>(values[v]);
      body += packets[i].substr(taken, piece);
      taken += piece;
      if (i >= firstAudio) audioOnPage = true;
    }
  }
  if (!lacing.empty()) flush(false);
  return build;
}

std::string Packet(std::string_view opening, std::size_t size) {
  std::string packet(opening);
  return packet + std::string(size - packet.size(), 'c');
}

const std::vector<std::string> kVorbisWithPicture = {Packet(std::string_view("\x01vorbis", 7), 30),
                                                     Packet(std::string_view("\x03vorbis", 7), 700000),
                                                     Packet(std::string_view("\x05vorbis", 7), 4000),
                                                     Packet("a", 300),
                                                     Packet("a", 200),
                                                     Packet("a", 900)};

TEST(AudioPayload, AnOggStreamsHeaderPacketsAreNotAudio) {
  struct Case {
    const char* name;
    OggBuild ogg;
  };
  const Case cases[] = {
      {"Vorbis with a picture in its comments", OggStream(kVorbisWithPicture, 3)},
      {"Vorbis with a small comment packet",
       OggStream({kVorbisWithPicture[0], Packet(std::string_view("\x03vorbis", 7), 90), kVorbisWithPicture[2],
                  Packet("a", 300)},
                 3)},
      {"Opus with a picture in its tags",
       OggStream({Packet("OpusHead", 19), Packet("OpusTags", 300000), Packet("o", 120), Packet("o", 3000)},
                 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.ogg.audio, 0u);
    test::TempDir dir;
    test::WriteFile(dir / "a.ogg", c.ogg.bytes);
    EXPECT_EQ(OpenSourcePayloadSize(dir / "a.ogg"), std::optional<std::uint32_t>(c.ogg.audio));
  }
}

// Whatever the pages do not make clear counts as audio, as a stream without known layout does.
TEST(AudioPayload, OggPagesThatCannotBeFollowedCountAsAudio) {
  const std::string whole = OggStream(kVorbisWithPicture, 3).bytes;
  std::string otherSerial = whole;
  otherSerial.replace(whole.find("OggS", 4) + 14, 4, Le32(8));  // the second page is another stream's
  // The comment packet begins on the second page; the third continues it, but says it does not.
  const std::size_t third = whole.find("OggS", whole.find("OggS", 4) + 4);
  std::string notContinued = whole;
  notContinued[third + 5] = 0;
  std::vector<std::string> theora = kVorbisWithPicture;
  theora[0] = Packet(std::string_view("\x80theora", 7), 42);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut inside the comment packet", whole.substr(0, 100000)},
      {"another stream among the headers", otherSerial},
      {"a page that should continue a packet", notContinued},
      {"no codec known", OggStream(theora, 3).bytes},
      {"no first-page mark", std::string(whole).replace(5, 1, 1, '\0')},
      {"a bad capture pattern", std::string(whole).replace(third, 4, "OggX")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::WriteFile(dir / "a.ogg", c.bytes);
    EXPECT_EQ(OpenSourcePayloadSize(dir / "a.ogg"), std::optional<std::uint32_t>(c.bytes.size()));
  }
}

// Audio sharing the last header's page makes that page audio, so no audio is ever left out.
TEST(AudioPayload, AudioOnTheLastHeadersPageCountsThatPage) {
  const OggBuild shared = OggStream(kVorbisWithPicture, 3, false);
  const OggBuild fresh = OggStream(kVorbisWithPicture, 3);
  test::TempDir dir;
  test::WriteFile(dir / "a.ogg", shared.bytes);
  const std::optional<std::uint32_t> payload = OpenSourcePayloadSize(dir / "a.ogg");
  ASSERT_TRUE(payload);
  EXPECT_GT(*payload, fresh.audio);
  EXPECT_LT(*payload, shared.bytes.size() - 650000);
}

std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string Box(const char* type, const std::string& body) {
  return Be32(static_cast<std::uint32_t>(body.size() + 8)) + type + body;
}

std::string LargeBox(const char* type, const std::string& body) {
  return Be32(1) + type + Be32(0) + Be32(static_cast<std::uint32_t>(body.size() + 16)) + body;
}

TEST(AudioPayload, AnMp4FilesAudioIsItsMediaData) {
  const std::string ftyp = Box("ftyp", std::string("M4A \0\0\0\0M4A mp42isom", 20));
  const std::string cover = Box("covr", Box("data", std::string(8, '\0') + std::string(700000, 'j')));
  const std::string moov =
      Box("moov", Box("mvhd", std::string(100, '\0')) + Box("udta", Box("meta", Box("ilst", cover))));
  const std::string audio(5000, '\xFF');
  struct Case {
    const char* name;
    std::string bytes;
    std::uint32_t payload;
  };
  const Case cases[] = {
      {"a cover before the media data", ftyp + moov + Box("mdat", audio), 5000},
      {"a cover after the media data", ftyp + Box("mdat", audio) + Box("free", "....") + moov, 5000},
      {"media data in two boxes, one with a 64-bit size",
       ftyp + Box("mdat", audio) + LargeBox("mdat", audio) + moov, 10000},
      {"media data running to the end", ftyp + moov + Be32(0) + "mdat" + audio, 5000},
      // Not followed: the whole file counts, as before.
      {"a box claiming more than the file", ftyp + moov + Box("mdat", audio).substr(0, 3000),
       static_cast<std::uint32_t>(ftyp.size() + moov.size() + 3000)},
      {"a box claiming less than its header", ftyp + Be32(4) + "mdat" + audio,
       static_cast<std::uint32_t>(ftyp.size() + 8 + audio.size())},
      {"no media data", ftyp + moov, static_cast<std::uint32_t>(ftyp.size() + moov.size())},
      {"no file type first", moov + Box("mdat", audio),
       static_cast<std::uint32_t>(moov.size() + audio.size() + 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::WriteFile(dir / "a.m4a", c.bytes);
    EXPECT_EQ(OpenSourcePayloadSize(dir / "a.m4a"), std::optional<std::uint32_t>(c.payload));
  }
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
