#pragma once
// The tag values a tag test expects, and the check of a TagSet against them.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>

#include "tags/TagSet.h"

namespace tavrix::test {

// Values in slot order: title, artist, album, year, track, genre, comment; nullptr for absent.
using Values = std::array<const char*, kTagSlotCount>;

// Only the given slots present.
inline Values Slots(std::initializer_list<std::pair<TagSlot, const char*>> values) {
  Values v{};
  for (const auto& [slot, text] : values) v[slot] = text;
  return v;
}

// Each slot of `tagSet` holds exactly its text of `values`, or nothing where that is nullptr.
inline void ExpectValues(const TagSet& tagSet, const Values& values) {
  for (int s = 0; s < kTagSlotCount; ++s) {
    const auto& slot = tagSet[static_cast<TagSlot>(s)];
    if (values[s] == nullptr) {
      EXPECT_FALSE(slot.has_value()) << "slot " << s << " = " << slot.value_or("");
    } else {
      ASSERT_TRUE(slot.has_value()) << "slot " << s;
      EXPECT_EQ(*slot, values[s]) << "slot " << s;
    }
  }
}

}  // namespace tavrix::test
