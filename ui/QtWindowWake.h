#pragma once
// Wakes the window thread when the worker has posted: from any thread, Wake() queues one call of
// the drain handler on the thread this object lives on (Qt's main thread).
#include <QObject>
#include <functional>

namespace tavrix {

class QtWindowWake final : public QObject {
 public:
  using Drain = std::function<void()>;

  // Thread-safe.
  void Wake();
  // Window thread only. Wakes while no handler is set find nothing to do.
  void SetDrainHandler(Drain drain) { drain_ = std::move(drain); }

 private:
  Drain drain_;
};

}  // namespace tavrix
