#include "ui/QtTimer.h"

namespace tavrix {

void QtTimer::SetTimer(unsigned id, unsigned milliseconds) {
  std::unique_ptr<QTimer>& timer = timers_[id];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this, id] {
      if (tick_) tick_(id);
    });
  }
  timer->start(static_cast<int>(milliseconds));
}

// Stopped, not deleted: the timer may be killed from its own tick.
void QtTimer::KillTimer(unsigned id) {
  if (auto it = timers_.find(id); it != timers_.end()) it->second->stop();
}

bool QtTimer::IsRunning(unsigned id) const {
  auto it = timers_.find(id);
  return it != timers_.end() && it->second->isActive();
}

}  // namespace tavrix
