#pragma once
// The side file "tagbuf.pic" beside the tag exchange files: the source's embedded pictures, for
// the taggers to put into the result. Most sources' pictures are kept there by the tagger that
// lists their tags; the program keeps those of the sources it reads itself (ID3v2, ASF, WAV).
#include <cstdint>
#include <string>
#include <vector>

namespace tavrix {

inline constexpr const char* kTagBufferPictures = "tagbuf.pic";

struct TagPicture {
  std::uint32_t type = 3;   // the ID3v2 / FLAC / ASF picture type; 3 the front cover
  std::string mime;         // e.g. "image/jpeg"
  std::string description;  // UTF-8
  std::vector<std::uint8_t> data;
};

// The largest picture carried: its FLAC picture block (bytes, MIME type, description and 32
// bytes of fields) must fit a FLAC metadata block's 24-bit length.
inline constexpr std::size_t kLargestPictureBlock = (1u << 24) - 1;

// Whether the picture is small enough to carry (kLargestPictureBlock).
bool PictureFits(std::size_t dataSize, std::size_t mimeSize, std::size_t descriptionSize);

// The file's bytes: per picture, front covers first, its FLAC picture block preceded by the
// block's length as 4 bytes big-endian. Pictures that do not fit are left out with a note on
// standard error.
std::vector<std::uint8_t> PictureSideFileBytes(const std::vector<TagPicture>& pictures);

// Writes "tagbuf.pic" in the current folder (not through a link left there); no pictures: no
// file. False when it could not be written whole (then no file either).
bool WritePictureSideFile(const std::vector<TagPicture>& pictures);

}  // namespace tavrix
