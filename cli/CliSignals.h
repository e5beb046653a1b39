#pragma once
// The signals that end tavrix-cli as Ctrl-C does (the running tool ended, its temporary files
// removed, the queue dropped): SIGINT, SIGTERM, SIGHUP and SIGPIPE (standard output closed).
#include "cli/CliWake.h"

namespace tavrix {

// Catches them all; each wakes `wake`'s waiter and counts as an interrupt.
void CatchEndingSignals(CliWake& wake);
// The exit status of a run they ended: 128 plus the first signal caught (130 for Ctrl-C).
int InterruptedExitStatus();

}  // namespace tavrix
