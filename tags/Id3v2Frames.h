#pragma once
// Finding the text frames of an ID3v2 block and filling a TagSet from them.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tags/TagSet.h"

namespace tavrix {

struct Id3v2Frame {
  std::string_view id;       // four letters
  std::uint8_t formatFlags;  // the second flag byte
  std::span<const std::uint8_t> data;
};

// Visits the frames of a version 3 or 4 block from the front until `visit` returns true, the
// padding starts, or a frame would run past the end of the frames; version 2 has none.
void WalkId3v2Frames(std::span<const std::uint8_t> block,
                     const std::function<bool(const Id3v2Frame&)>& visit);

// The text of the first frame `frameId` (four letters) that gives one; nothing for version 2 tags.
std::optional<std::u16string> FindId3v2Text(std::span<const std::uint8_t> block, std::string_view frameId);
// The text of the first "COMM" frame whose short description is empty.
std::optional<std::u16string> FindId3v2Comment(std::span<const std::uint8_t> block);
// Fills every slot of `tagSet` from the block (ANSI texts, absent when not found); does nothing
// when there is no block.
void ReadId3v2Values(const std::optional<std::vector<std::uint8_t>>& block, TagSet& tagSet);

}  // namespace tavrix
