#include "platform/ToolOutput.h"

#include <atomic>

namespace tavrix {
namespace {

std::atomic<bool> shownOutputPassed{true};

}  // namespace

void SetShownToolOutputPassed(bool passed) {
  shownOutputPassed.store(passed);
}

bool ShownToolOutputPassed() {
  return shownOutputPassed.load();
}

}  // namespace tavrix
