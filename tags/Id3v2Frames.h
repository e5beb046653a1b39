#pragma once
// Finding the text frames of an ID3v2 block and filling a TagSet from them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tags/TagSet.h"

namespace tavrix {

// The text of the first frame `frameId` (four letters) that gives one; nothing for version 2 tags.
std::optional<std::u16string> FindId3v2Text(std::span<const std::uint8_t> block, std::string_view frameId);
// The text of the first "COMM" frame whose short description is empty.
std::optional<std::u16string> FindId3v2Comment(std::span<const std::uint8_t> block);
// Fills every slot of `tagSet` from the block (ANSI texts, absent when not found); does nothing
// when there is no block.
void ReadId3v2Values(const std::optional<std::vector<std::uint8_t>>& block, TagSet& tagSet);

}  // namespace tavrix
