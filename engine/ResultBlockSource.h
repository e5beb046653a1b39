#pragma once
// Where a worker gets the block that reports one job: the heap, where an allocation may fail.
#include <memory>

#include "engine/ResultBlock.h"

namespace tavrix {

class ResultBlockSource {
 public:
  virtual ~ResultBlockSource() = default;
  // A new block with room for the name; nullptr when none can be had.
  virtual std::unique_ptr<ResultBlock> Allocate() = 0;
};

class HeapResultBlocks : public ResultBlockSource {
 public:
  std::unique_ptr<ResultBlock> Allocate() override;
};

}  // namespace tavrix
