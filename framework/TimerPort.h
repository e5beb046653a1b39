#pragma once
// Window timers. The host calls the window logic's timer handler with the id on every tick.
#include <map>

namespace tavrix {

class TimerPort {
 public:
  virtual ~TimerPort() = default;
  // Starts (or restarts) timer `id` with a period of `milliseconds`.
  virtual void SetTimer(unsigned id, unsigned milliseconds) = 0;
  virtual void KillTimer(unsigned id) = 0;
};

// Remembers which timers run; a test then delivers the ticks itself.
class FakeTimer final : public TimerPort {
 public:
  void SetTimer(unsigned id, unsigned milliseconds) override { running[id] = milliseconds; }
  void KillTimer(unsigned id) override { running.erase(id); }
  bool IsRunning(unsigned id) const { return running.count(id) != 0; }
  std::map<unsigned, unsigned> running;  // id -> period
};

}  // namespace tavrix
