#pragma once
// Reading the tags and the first audio stream's format from the header of an ASF (WMA) file.
#include "engine/WorkerState.h"
#include "tags/ByteSource.h"
#include "tags/TagSet.h"

namespace tavrix {

inline constexpr std::size_t kAsfHeaderObjectSize = 30;
inline constexpr std::size_t kAsfObjectHeaderSize = 24;

// Fills `tagSet` (cleared first) with title, artist and comment from the content description and
// album, genre, track and year from the extended content description's text values; copies the
// first audio stream's format record into `format` (cleared first). The walk takes as many objects
// as the header announces; nothing is read beyond the end of an object or of the file, and an
// object too small to move the walk on ends it.
void ParseAsfHeader(const ByteSource& file, TagSet& tagSet, WaveFormatBlock& format);

}  // namespace tavrix
