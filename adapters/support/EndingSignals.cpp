#include "adapters/support/EndingSignals.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <string>

#include "adapters/support/StagedFiles.h"
#include "platform/Process.h"

namespace tavrix::adapters {

namespace {

constexpr std::size_t kChildSlots = 8;
std::array<std::atomic<pid_t>, kChildSlots> liveChildren{};
constexpr std::size_t kTempSlots = 8;
std::array<std::atomic<const char*>, kTempSlots> liveTemps{};

constexpr int kChildGraceSteps = 100;
constexpr timespec kChildGraceStep{0, 10'000'000};  // 10 ms

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> caught[NSIG]{};

// Signal handler side: passes `signal` on to the child and what it started (its process group, of
// which it is the leader), waits a bounded while, then kills them.
void EndChild(pid_t child, int signal) {
  kill(-child, signal);
  for (int step = 0; step < kChildGraceSteps; ++step) {
    const pid_t done = waitpid(child, nullptr, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) return;
    nanosleep(&kChildGraceStep, nullptr);
  }
  kill(-child, SIGKILL);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

extern "C" void RemoveTempsAndEnd(int signal) {
  for (auto& slot : liveChildren) {
    const pid_t child = slot.load();
    if (child > 0) EndChild(child, signal);
  }
  for (auto& slot : liveTemps)
    if (const char* path = slot.load()) unlink(path);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void CatchEndingSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal : kEndingSignals) {
    struct sigaction old {};
    sigaction(signal, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // the caller wants this one ignored
    struct sigaction action {};
    action.sa_handler = RemoveTempsAndEnd;
    // One ending at a time: a second signal waits until the first has ended the adapter.
    sigemptyset(&action.sa_mask);
    for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    // Through the launcher, which keeps what a started tool must not inherit.
    SetSignalAction(signal, action);
    caught[signal] = true;
  }
}

bool EndingSignalCaught(int signal) {
  return signal > 0 && signal < NSIG && caught[signal];
}

void ListChild(pid_t pid) {
  for (auto& slot : liveChildren) {
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, pid)) return;
  }
}

void UnlistChild(pid_t pid) {
  for (auto& slot : liveChildren) {
    pid_t mine = pid;
    if (slot.compare_exchange_strong(mine, 0)) return;
  }
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  sigprocmask(SIG_BLOCK, &set, &saved_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

void RegisterTemp(const std::string& path) {
  if (path.empty()) return;
  CatchEndingSignals();
  for (auto& slot : liveTemps) {
    const char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, path.c_str())) return;
  }
}

void UnregisterTemp(const std::string& path) {
  if (path.empty()) return;
  for (auto& slot : liveTemps) {
    const char* mine = path.c_str();
    if (slot.compare_exchange_strong(mine, nullptr)) return;
  }
}

}  // namespace tavrix::adapters
