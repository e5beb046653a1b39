#include "engine/KeyTable.h"

#include <utility>

namespace tavrix {

void KeyTable::Add(std::size_t key, Id id) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  std::size_t at = Home(key);
  while (slots_[at].id != kEmpty && slots_[at].id != kRemoved) at = (at + 1) & mask_;
  if (slots_[at].id == kEmpty) ++used_;
  slots_[at] = {key, id};
}

void KeyTable::Remove(std::size_t key, Id id) {
  if (slots_.empty()) return;
  for (std::size_t at = Home(key); slots_[at].id != kEmpty; at = (at + 1) & mask_) {
    if (slots_[at].id == id && slots_[at].key == key) {
      slots_[at].id = kRemoved;
      return;
    }
  }
}

void KeyTable::Clear() {
  slots_.clear();
  mask_ = 0;
  used_ = 0;
}

void KeyTable::Grow() {
  std::vector<Slot> old = std::move(slots_);
  std::size_t live = 0;
  for (const Slot& slot : old) live += slot.id != kEmpty && slot.id != kRemoved;
  std::size_t size = 64;
  while (size < (live + 1) * 4) size *= 2;  // a quarter full after growing
  slots_.assign(size, Slot{});
  mask_ = size - 1;
  used_ = 0;
  for (const Slot& slot : old) {
    if (slot.id == kEmpty || slot.id == kRemoved) continue;
    std::size_t at = Home(slot.key);
    while (slots_[at].id != kEmpty) at = (at + 1) & mask_;
    slots_[at] = slot;
    ++used_;
  }
}

}  // namespace tavrix
