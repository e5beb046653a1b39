#pragma once
// The embedded pictures the taggers carry beside the seven fields, and the side file that keeps
// them for the exchange container "tagbuf.mpc" ("tagbuf.pic" beside it).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::adapters {

inline constexpr int kFrontCover = 3;  // the picture types of ID3v2 APIC, FLAC and ASF
inline constexpr int kOtherPicture = 0;
inline constexpr int kLastPictureType = 20;

struct TagPicture {
  int type = kFrontCover;
  std::string mime;         // e.g. "image/jpeg"; may be empty
  std::string description;  // UTF-8
  std::string data;         // the picture's bytes
  // What a FLAC picture block adds (0 where the format keeps none).
  unsigned width = 0, height = 0, colorDepth = 0, colors = 0;
};

using TagPictures = std::vector<TagPicture>;

// The largest picture carried: its FLAC picture block (the bytes, MIME type, description and 32
// bytes of fields) must fit a FLAC metadata block's 24-bit length. Larger ones are left out.
inline constexpr std::size_t kLargestPictureBlock = (1u << 24) - 1;

// Front covers first, every other picture after them in its own order; pictures too large for
// kLargestPictureBlock are left out with a note on standard error from `adapter`.
void Arranged(TagPictures& pictures, std::string_view adapter);

// The side file that keeps the pictures of `path` when `path` is the exchange container
// ("tagbuf.mpc" beside it becomes "tagbuf.pic"); nothing for any other file.
std::optional<std::string> PictureSideFile(const std::string& path);
// The side file beside the exchange files of the current folder.
std::string CurrentPictureSideFile();

// The pictures a side file holds, in order: a list of FLAC picture blocks, each preceded by its
// length as 4 bytes big-endian. A missing file holds none; a malformed one none from the first
// block that does not fit.
TagPictures ReadPictureSideFile(const std::string& path);
// Writes `pictures` to the side file (complete or not at all); no pictures removes it.
bool WritePictureSideFile(const std::string& path, const TagPictures& pictures);

// The MIME type a picture's first bytes show (JPEG, PNG, GIF, BMP, WebP), else "image/jpeg".
std::string SniffedMime(std::string_view data);

// The APEv2 item name of a picture type ("Cover Art (Front)"…) and back; nothing for a name that
// is no picture item.
std::string ApePictureItem(int type);
std::optional<int> ApePictureType(std::string_view item);

}  // namespace tavrix::adapters
