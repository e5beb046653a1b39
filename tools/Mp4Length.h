#pragma once
// The length of the sound track of an MP4 (M4A) result, from its sample tables, counted only when every
// sample they list lies wholly in a media data box that is present.
#include <optional>

#include "tools/ByteFields.h"
#include "tools/WavLength.h"

namespace tavrix {

// The track's samples (their durations from 'stts', over the 'mdhd' timescale), less the priming an edit
// list skips. No frames when the tables list a sample the file does not hold (a cut file); nothing when
// the file is no MP4 with one sound track, its movie box is not whole, or its tables disagree.
std::optional<WavLength> Mp4Length(ResultBytes b);

}  // namespace tavrix
