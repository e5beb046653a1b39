#pragma once
// Pauses of the worker's polling loops, so tests can run them without waiting.
#include <chrono>
#include <functional>
#include <thread>

namespace tavrix {

class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void Sleep(int milliseconds) = 0;
};

class SystemSleeper final : public Sleeper {
 public:
  void Sleep(int milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

// Returns at once; counts the pauses and calls `onSleep` at each (a test can change state then).
class FakeSleeper final : public Sleeper {
 public:
  void Sleep(int milliseconds) override {
    ++sleeps;
    totalMilliseconds += milliseconds;
    if (onSleep) onSleep(sleeps);
  }
  int sleeps = 0;
  long totalMilliseconds = 0;
  std::function<void(int sleepNumber)> onSleep;
};

}  // namespace tavrix
