#pragma once
// The pictures ("WM/Picture" values) of an ASF (WMA) file's header.
#include <vector>

#include "tags/ByteSource.h"
#include "tags/PictureSideFile.h"

namespace tavrix {

// Every "WM/Picture" byte-array value of the extended content description and of the header
// extension's metadata objects, in header order. Bounded like the tag walk: nothing is read
// beyond an object or the file, and a picture too large to carry is passed over unread.
std::vector<TagPicture> ReadAsfPictures(const ByteSource& file);

}  // namespace tavrix
