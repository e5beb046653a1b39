#include "cli/CliSignals.h"

#include <csignal>

#include "platform/Process.h"

namespace tavrix {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGPIPE};
constexpr int kSignalStatusBase = 128;

volatile std::sig_atomic_t firstSignal = 0;

// Notes the signal, then takes Ctrl-C's path, which flags the interrupt and wakes the loop.
void OnEndingSignal(int signal) {
  if (firstSignal == 0) firstSignal = signal;
  std::raise(SIGINT);
}

}  // namespace

void CatchEndingSignals(CliWake& wake) {
  wake.CatchInterrupt();
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : kEndingSignals) SetSignalAction(signal, action);
}

int InterruptedExitStatus() {
  // No other signal came first: it was Ctrl-C.
  return kSignalStatusBase + (firstSignal != 0 ? firstSignal : SIGINT);
}

}  // namespace tavrix
