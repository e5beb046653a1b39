// The pictures of the sources the program reads itself (ID3v2, ASF, WAV) kept in the side file
// beside the exchange files, in the taggers' format.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>

#include "tags/AsfPictures.h"
#include "tags/ExchangeFiles.h"
#include "tags/Id3v2Pictures.h"
#include "tags/PictureSideFile.h"
#include "tags/ReadSourceTags.h"
#include "tests/tags/TagBytes.h"
#include "tests/tags/TaggerFixture.h"

namespace tavrix {
namespace {

using namespace test;

const Bytes kJpeg = Cat({{0xFF, 0xD8, 0xFF, 0xE0}, Bytes(300, 0x11), {0xFF, 0x00, 0xFF}});
const Bytes kPng = Cat({{0x89, 'P', 'N', 'G'}, Bytes(40, 0x22)});

// Unsynchronised: every FF followed by 00 or a byte with its top three bits set gets a 00.
Bytes Unsynchronised(const Bytes& data) {
  Bytes out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    out.push_back(data[i]);
    if (data[i] == 0xFF && (i + 1 == data.size() || data[i + 1] == 0 || data[i + 1] >= 0xE0))
      out.push_back(0);
  }
  return out;
}

// One FLAC picture block of the side file, its length in front.
Bytes SideBlock(std::uint32_t type, std::string_view mime, std::string_view description, const Bytes& data) {
  const Bytes block = Cat({BigEndian32(type), BigEndian32(static_cast<std::uint32_t>(mime.size())), B(mime),
                           BigEndian32(static_cast<std::uint32_t>(description.size())), B(description),
                           Bytes(16, 0), BigEndian32(static_cast<std::uint32_t>(data.size())), data});
  return Cat({BigEndian32(static_cast<std::uint32_t>(block.size())), block});
}

struct PictureSource {
  const char* name;
  const char* fileName;
  Bytes content;
  Bytes sideFile;  // empty: none written
  int kind = -10;
};

void PrintTo(const PictureSource& c, std::ostream* os) {
  *os << c.name;
}

const Bytes kAudio(64, 0xFF);

const PictureSource kSources[] = {
    {"Mp3FrontCoverAfterTheBack", "a.mp3",
     Cat({Id3Tag(3, 0, 0,
                 Cat({Id3Text(3, "TIT2", 0, B("T")),
                      Id3Picture(3, 0, "image/png", 4, Cat({B("back"), {0}}), kPng),
                      Id3Picture(3, 1, "image/jpeg", 3, Cat({Utf16Le(u"Обложка"), {0, 0}}), kJpeg)})),
          kAudio}),
     Cat({SideBlock(3, "image/jpeg", "Обложка", kJpeg), SideBlock(4, "image/png", "back", kPng)})},
    {"Mp3Version4UnsynchronisedWithLength",
     "a.mp3",
     Cat({Id3Tag(4, 0, 0,
                 Id3Frame(4, "APIC",
                          Cat({Synchsafe(static_cast<std::uint32_t>(kJpeg.size() + 13)),
                               Unsynchronised(Cat({{3}, B("image/jpeg"), {0, 3, 0}, kJpeg}))}))),
          kAudio}),
     {}},  // the flags are set below
    {"Mp3Version3WholeTagUnsynchronised", "a.mp3",
     Cat({Id3Tag(3, 0, 0x80, Unsynchronised(Id3Picture(3, 3, "image/jpeg", 3, Cat({B("c"), {0}}), kJpeg))),
          kAudio}),
     SideBlock(3, "image/jpeg", "c", kJpeg)},
    {"Mp3CompressedPicturePassedOver",
     "a.mp3",
     Cat({Id3Tag(3, 0, 0, Id3Picture(3, 0, "image/jpeg", 3, Bytes{0}, kJpeg, 0x80)), kAudio}),
     {}},
    {"Mp3PictureWithoutBytesPassedOver",
     "a.mp3",
     Cat({Id3Tag(3, 0, 0, Id3Picture(3, 0, "image/jpeg", 3, Cat({B("cover"), {0}}), {})), kAudio}),
     {}},
    {"WmaExtendedContentAndMetadataLibrary", "a.wma",
     AsfHeader({AsfExtendedContent({{u"WM/Picture", 1, AsfPicture(4, u"image/png", u"back", kPng)},
                                    {u"WM/Picture", 0, AsfText(u"a text is no picture")}}),
                AsfMetadataLibrary(u"WM/Picture", AsfPicture(3, u"image/jpeg", u"front", kJpeg))}),
     Cat({SideBlock(3, "image/jpeg", "front", kJpeg), SideBlock(4, "image/png", "back", kPng)})},
    {"WmaPictureLongerThanItsObjectPassedOver",
     "a.wma",
     AsfHeader({AsfExtendedContent(
         {{u"WM/Picture", 1, Cat({{3}, Le32(100000), AsfText(u"image/jpeg"), AsfText(u""), kJpeg})}})}),
     {},
     0},
    {"Mp3Version2Pic", "a.mp3",
     Cat({Id3Tag(2, 0, 0,
                 Cat({B("TT2"),
                      {0, 0, 2},
                      {0, 'T'},
                      B("PIC"),
                      {0, 0, 0x33},
                      Cat({{0}, B("PNG"), {4}, B("b"), {0}, kPng}),
                      Bytes(8, 0)})),
          kAudio}),
     SideBlock(4, "image/png", "b", kPng)},
    {"WavId3Chunk", "a.wav",
     WavWith({RiffChunk("id3 ", Id3Tag(3, 0, 0, Id3Picture(3, 0, "image/jpeg", 3, Bytes{0}, kJpeg)))}),
     SideBlock(3, "image/jpeg", "", kJpeg)},
};

class SourcePicturesTest : public TaggerFixture, public ::testing::WithParamInterface<PictureSource> {};

TEST_P(SourcePicturesTest, KeptInTheSideFile) {
  PictureSource c = GetParam();
  Bytes expected = c.sideFile;
  if (std::string_view(c.name) == "Mp3Version4UnsynchronisedWithLength") {
    c.content[10 + 9] = 0x02 | 0x01;  // the frame's unsynchronisation and data length flags
    expected = SideBlock(3, "image/jpeg", "", kJpeg);
  }
  WriteFile(At(c.fileName), AsString(c.content));
  WriteFile(kTagBufferPictures, "left by an earlier job");
  Install("tag.exe");
  EXPECT_EQ(ReadSourceTags(At(c.fileName), ctx_), c.kind);
  if (expected.empty()) {
    EXPECT_FALSE(Exists(kTagBufferPictures));
  } else {
    EXPECT_EQ(ReadFile(kTagBufferPictures), AsString(expected));
  }
  DeleteExchangeFiles();
  EXPECT_FALSE(Exists(kTagBufferPictures));
}

INSTANTIATE_TEST_SUITE_P(Sources, SourcePicturesTest, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaggerFixture, AWmaWithAPictureAndNoValuesStillRunsTheStore) {
  WriteFile(At("a.wma"), AsString(AsfHeader({AsfExtendedContent(
                             {{u"WM/Picture", 1, AsfPicture(3, u"image/jpeg", u"", kJpeg)}})})));
  Install("tag.exe");
  EXPECT_EQ(ReadSourceTags(At("a.wma"), ctx_), -10);
  EXPECT_EQ(commands,
            std::vector<std::string>{"tag.exe \"tagbuf.mpc\" --hideinfo --hidenames --tofilen tagbuf.txt"});
  EXPECT_TRUE(Exists(kTagBufferPictures));
}

TEST_F(TaggerFixture, ThePictureSideFileDoesNotFollowALinkInItsPlace) {
  WriteFile(At("victim"), "keep me");
  Install("tag.exe");
  for (const Bytes& id3 : {Id3Tag(3, 0, 0, Id3Picture(3, 0, "image/jpeg", 3, Bytes{0}, kJpeg)),
                           Id3Tag(3, 0, 0, Id3Text(3, "TIT2", 0, B("no picture")))}) {
    ASSERT_EQ(::symlink(At("victim").c_str(), kTagBufferPictures), 0);
    WriteFile(At("a.mp3"), AsString(Cat({id3, kAudio})));
    ReadSourceTags(At("a.mp3"), ctx_);
    EXPECT_EQ(ReadFile(At("victim")), "keep me");
    struct stat st {};
    if (::lstat(kTagBufferPictures, &st) == 0) {
      EXPECT_TRUE(S_ISREG(st.st_mode));
    }
    DeleteExchangeFiles();
  }
}

TEST(PictureSideFileTest, APictureTooLargeForAFlacBlockIsLeftOut) {
  std::vector<TagPicture> pictures(2);
  pictures[0].type = 0;
  pictures[0].mime = "image/png";
  pictures[0].data = Bytes(kLargestPictureBlock - 32 - 9, 1);  // just fits
  pictures[1].mime = "image/jpeg";
  pictures[1].data = Bytes(kLargestPictureBlock - 32 - 9, 2);  // one byte too many with its MIME type
  const std::vector<std::uint8_t> bytes = PictureSideFileBytes(pictures);
  ASSERT_EQ(bytes.size(), 4 + kLargestPictureBlock);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8),
            Cat({BigEndian32(kLargestPictureBlock), BigEndian32(0)}));
}

}  // namespace
}  // namespace tavrix
