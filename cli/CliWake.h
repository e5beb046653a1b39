#pragma once
// Wakes the CLI's window thread: the worker's posts and Ctrl-C both write a byte into a pipe the
// window thread waits on, so it sleeps until there is something to do.
namespace tavrix {

class CliWake {
 public:
  CliWake();
  ~CliWake();
  CliWake(const CliWake&) = delete;
  CliWake& operator=(const CliWake&) = delete;

  // From any thread, or from a signal handler.
  void Wake() const;
  // Blocks until woken (or interrupted by a signal).
  void Wait() const;

  // Ctrl-C (SIGINT) sets the flag and wakes this object's waiter.
  void CatchInterrupt();
  static bool Interrupted();

 private:
  int readEnd_ = -1;
  int writeEnd_ = -1;
};

}  // namespace tavrix
