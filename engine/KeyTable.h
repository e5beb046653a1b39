#pragma once
// Job ids under hashed file keys, many ids to a key: open addressing in one array, so a drop of
// 100,000 files costs no allocation per key and no walk through scattered nodes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrix {

class KeyTable {
 public:
  using Id = std::uint64_t;  // 0 is no id

  void Add(std::size_t key, Id id);
  // Removes one pairing of `key` with `id`, if there is one.
  void Remove(std::size_t key, Id id);
  // Calls `visit(id)` for each id under `key` until it returns true; returns that id, else 0.
  template <typename Visit>
  Id FindIf(std::size_t key, Visit visit) const {
    if (slots_.empty()) return 0;
    for (std::size_t at = Home(key);; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.id == kEmpty) return 0;
      if (slot.id != kRemoved && slot.key == key && visit(slot.id)) return slot.id;
    }
  }
  void Clear();

 private:
  static constexpr Id kEmpty = 0;
  static constexpr Id kRemoved = ~Id{0};
  struct Slot {
    std::size_t key = 0;
    Id id = kEmpty;
  };

  std::size_t Home(std::size_t key) const { return (key * 0x9E3779B97F4A7C15ull >> 16) & mask_; }
  void Grow();

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;  // slots holding an id or a removed mark
};

}  // namespace tavrix
