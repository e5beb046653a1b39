#include "platform/ToolOutput.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace tavrix {
namespace {

std::atomic<bool> shownOutputPassed{false};

void PassOn(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(STDERR_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Takes what can be read now; false at the end of the output or an error.
bool Drain(int fd, ToolOutputTail& tail, bool passOn) {
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      tail.Append(std::string_view(buffer, static_cast<std::size_t>(n)));
      if (passOn) PassOn(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && errno == EAGAIN;
  }
}

bool Ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

}  // namespace

void SetShownToolOutputPassed(bool passed) {
  shownOutputPassed.store(passed);
}

bool ShownToolOutputPassed() {
  return shownOutputPassed.load();
}

void ToolOutputTail::Append(std::string_view data) {
  if (data.size() >= kToolOutputKept) {
    kept_.assign(data.substr(data.size() - kToolOutputKept));
    return;
  }
  kept_.append(data);
  // Trimmed in steps, so that a tool writing in small pieces does not move the buffer each time.
  if (kept_.size() > 2 * kToolOutputKept) kept_.erase(0, kept_.size() - kToolOutputKept);
}

std::string ToolOutputTail::Text() const {
  return kept_.size() > kToolOutputKept ? kept_.substr(kept_.size() - kToolOutputKept) : kept_;
}

std::string ToolOutputTail::LastLines(std::size_t count) const {
  const std::string text = Text();
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  std::string last;
  const std::size_t from = lines.size() > count ? lines.size() - count : 0;
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (!last.empty()) last += '\n';
    last += lines[i];
  }
  return last;
}

void CollectToolOutput(pid_t pid, int output, ToolOutputTail& tail) {
  const bool passOn = ShownToolOutputPassed();
  fcntl(output, F_SETFL, fcntl(output, F_GETFL) | O_NONBLOCK);
  // The process's end is watched apart from the pipe: a child of the tool may hold the pipe open.
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  bool open = true;
  for (;;) {
    pollfd watched[2] = {{output, POLLIN, 0}, {ended, POLLIN, 0}};
    const int count = ended >= 0 ? 2 : 1;
    // Without a process descriptor the end is looked for now and then.
    const int ready = poll(watched, count, ended >= 0 ? -1 : 50);
    if (ready < 0 && errno != EINTR) break;
    if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) open = Drain(output, tail, passOn);
    const bool gone = ended >= 0 ? (watched[1].revents & POLLIN) != 0 : Ended(pid);
    if (gone) {
      if (open) Drain(output, tail, passOn);
      break;
    }
    if (!open) {
      // The output is closed: only the end is left to wait for.
      siginfo_t info{};
      while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
      }
      break;
    }
  }
  if (ended >= 0) close(ended);
  close(output);
}

}  // namespace tavrix
