#pragma once
// Window timers as QTimer: each tick of timer `id` goes to the tick handler the window sets.
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "framework/TimerPort.h"

namespace tavrix {

class QtTimer final : public TimerPort {
 public:
  using Tick = std::function<void(unsigned id)>;

  void SetTimer(unsigned id, unsigned milliseconds) override;
  void KillTimer(unsigned id) override;

  // Ticks before a handler is set, or after it is cleared, are lost.
  void SetTickHandler(Tick tick) { tick_ = std::move(tick); }
  bool IsRunning(unsigned id) const;

 private:
  std::map<unsigned, std::unique_ptr<QTimer>> timers_;
  Tick tick_;
};

}  // namespace tavrix
