#pragma once
// The attached pictures (APIC frames, PIC in version 2) of an ID3v2 block.
#include <cstdint>
#include <span>
#include <vector>

#include "tags/PictureSideFile.h"

namespace tavrix {

// Every APIC frame of a version 3 or 4 block (PIC of version 2), in the block's order; frames
// that are compressed or encrypted, or too short to hold a picture, are passed over.
// Unsynchronised data is restored.
std::vector<TagPicture> ReadId3v2Pictures(std::span<const std::uint8_t> block);

}  // namespace tavrix
