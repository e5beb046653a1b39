#pragma once
// An ending signal (SIGINT, SIGTERM, SIGHUP) reaching an adapter: passed on to the tools running
// now, which get a moment to end on their own before they are killed; once they are gone (none
// writes on or creates a file again) the adapter's temporary files are removed and the adapter
// ends by the same signal. Only SIGKILL leaves the files.
#include <signal.h>
#include <sys/types.h>

namespace tavrix::adapters {

// Installs the handler once (a signal the caller ignores stays ignored).
void CatchEndingSignals();
// Whether the handler serves `signal` (it is not ignored).
bool EndingSignalCaught(int signal);

// A tool's id is listed from its start until it has ended and before it is reaped, so the
// handler never signals an id that could have been reused.
void ListChild(pid_t pid);
void UnlistChild(pid_t pid);

// Blocks the ending signals for the object's life, so a child is listed before the handler can
// run.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace tavrix::adapters
