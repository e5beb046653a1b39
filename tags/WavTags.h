#pragma once
// The tags of a WAV file: its RIFF "LIST" "INFO" fields and an "id3 " chunk holding an ID3v2 tag.
#include <cstdint>
#include <optional>
#include <vector>

#include "tags/ByteSource.h"
#include "tags/TagSet.h"

namespace tavrix {

struct WavTags {
  TagSet info;                                        // INAM, IART, IPRD, ICRD, ITRK/IPRT, IGNR, ICMT
  std::optional<std::vector<std::uint8_t>> id3Block;  // the "id3 " chunk's tag, when it holds one
};

// Whether the file starts as a RIFF WAVE file does.
bool IsRiffWave(const ByteSource& file);

// The tags of a RIFF WAVE file; nothing when it is not one. The chunk walk reads no chunk beyond
// the file or the RIFF size and reads only the chunks it takes; an INFO text is cut at its first
// zero byte, taken as UTF-8 where it forms UTF-8 and as ANSI bytes otherwise.
std::optional<WavTags> ReadWavTags(const ByteSource& file);

// The slots of `tags`: the ID3v2 tag's values first, the INFO fields for the slots it leaves absent.
TagSet MergedWavTagSet(const WavTags& tags);

}  // namespace tavrix
