#include "cli/CliWake.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "platform/Process.h"

namespace tavrix {
namespace {

volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t interruptWakeFd = -1;

void OnInterrupt(int) {
  interrupted = 1;
  if (interruptWakeFd >= 0) {
    const char byte = 'i';
    [[maybe_unused]] ssize_t n = write(interruptWakeFd, &byte, 1);
  }
}

}  // namespace

CliWake::CliWake() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) == 0) {
    readEnd_ = fds[0];
    writeEnd_ = fds[1];
    // A full pipe already holds a wake-up: the writer never blocks.
    fcntl(writeEnd_, F_SETFL, fcntl(writeEnd_, F_GETFL) | O_NONBLOCK);
  }
}

CliWake::~CliWake() {
  if (interruptWakeFd == writeEnd_) interruptWakeFd = -1;
  if (readEnd_ >= 0) close(readEnd_);
  if (writeEnd_ >= 0) close(writeEnd_);
}

void CliWake::Wake() const {
  const char byte = 'w';
  [[maybe_unused]] ssize_t n = write(writeEnd_, &byte, 1);
}

void CliWake::Wait() const {
  char buffer[256];
  [[maybe_unused]] ssize_t n = read(readEnd_, buffer, sizeof buffer);
}

void CliWake::CatchInterrupt() {
  interruptWakeFd = writeEnd_;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  SetSignalAction(SIGINT, action);
}

bool CliWake::Interrupted() {
  return interrupted != 0;
}

}  // namespace tavrix
