#pragma once
// Seven tag texts carried from a source to its result, each absent or a text in the ANSI code page.
#include <array>
#include <optional>
#include <string>

namespace tavrix {

enum TagSlot : int {
  kTagTitle,
  kTagArtist,
  kTagAlbum,
  kTagYear,
  kTagTrack,
  kTagGenre,
  kTagComment,
  kTagSlotCount
};

struct TagSet {
  std::array<std::optional<std::string>, kTagSlotCount> slots;

  std::optional<std::string>& operator[](TagSlot s) { return slots[s]; }
  const std::optional<std::string>& operator[](TagSlot s) const { return slots[s]; }
  void Clear() { slots = {}; }
};

}  // namespace tavrix
