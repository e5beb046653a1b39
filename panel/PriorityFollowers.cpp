#include "panel/PriorityFollowers.h"

namespace tavrix {

PriorityPort& NoPriorityFollowers() {
  class None final : public PriorityPort {
   public:
    void PriorityChanged(int) override {}
  };
  static None none;
  return none;
}

void PriorityFollowers::PriorityChanged(int priorityIndex) {
  tools_.SetPriority(priorityIndex);
  launcher_.SetRunningPriority(priorityIndex);
  if (itunesConverting_.load() != 0) setItunesPriority_(priorityIndex);
}

}  // namespace tavrix
