#include "engine/ResultBlockSource.h"

#include <new>

namespace tavrix {

std::unique_ptr<ResultBlock> HeapResultBlocks::Allocate() {
  try {
    auto block = std::make_unique<ResultBlock>();
    block->name.reserve(kResultNameSize);
    return block;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace tavrix
