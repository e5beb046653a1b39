#pragma once
// Who follows the priority list besides its setting and member: the worker's tool settings, the
// running tool, and iTunes while it converts.
#include <atomic>
#include <functional>

#include "engine/ToolLauncher.h"
#include "engine/ToolSettings.h"

namespace tavrix {

class PriorityPort {
 public:
  virtual ~PriorityPort() = default;
  virtual void PriorityChanged(int priorityIndex) = 0;
};

// A panel built only to read its lists and ranges: nothing runs that could follow.
PriorityPort& NoPriorityFollowers();

// The window's followers.
class PriorityFollowers final : public PriorityPort {
 public:
  // `setItunesPriority` gives the iTunes process (found by its main window) the class of a
  // priority index.
  PriorityFollowers(ToolSettings& tools, ToolLauncher& launcher, const std::atomic<int>& itunesConverting,
                    std::function<void(int priorityIndex)> setItunesPriority)
      : tools_(tools),
        launcher_(launcher),
        itunesConverting_(itunesConverting),
        setItunesPriority_(std::move(setItunesPriority)) {}

  void PriorityChanged(int priorityIndex) override;

 private:
  ToolSettings& tools_;
  ToolLauncher& launcher_;
  const std::atomic<int>& itunesConverting_;
  std::function<void(int priorityIndex)> setItunesPriority_;
};

}  // namespace tavrix
