#include "platform/WindowLookup.h"

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/Process.h"

namespace tavrix {

void SystemWindowLookup::WaitProcessEnded(int processId) const {
  // Not a child of ours: it can only be watched until it no longer exists.
  while (processId > 0 && (kill(processId, 0) == 0 || errno == EPERM))
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

bool SystemWindowLookup::SetProcessNiceness(int processId, std::optional<int> niceness) const {
  if (processId <= 0 || kill(processId, 0) != 0) return false;
  tavrix::SetProcessNiceness(processId, niceness);
  return true;
}

WindowId FakeWindowLookup::Add(const std::string& className, const std::string& title, int processId) {
  const WindowId id = next_++;
  windows_[id] = Window{className, title, processId};
  return id;
}

void FakeWindowLookup::Remove(WindowId window) {
  windows_.erase(window);
}

std::optional<WindowId> FakeWindowLookup::FindWindow(const std::string& className,
                                                     const std::string& title) const {
  for (const auto& [id, window] : windows_)
    if (window.className == className && window.title == title) return id;
  return std::nullopt;
}

std::optional<int> FakeWindowLookup::WindowProcessId(WindowId window) const {
  auto found = windows_.find(window);
  if (found == windows_.end()) return std::nullopt;
  return found->second.processId;
}

bool FakeWindowLookup::PostCloseCommand(WindowId window) const {
  auto found = windows_.find(window);
  if (found == windows_.end()) return false;
  calls.push_back("close " + std::to_string(window));
  if (closeEndsProcess) windows_.erase(found);
  return true;
}

void FakeWindowLookup::WaitProcessEnded(int processId) const {
  calls.push_back("wait " + std::to_string(processId));
  if (onWait) onWait(processId);
}

bool FakeWindowLookup::SetProcessNiceness(int processId, std::optional<int> niceness) const {
  for (const auto& entry : windows_) {
    if (entry.second.processId != processId) continue;
    calls.push_back("nice " + std::to_string(processId) + " " +
                    (niceness ? std::to_string(*niceness) : "own"));
    return true;
  }
  return false;
}

}  // namespace tavrix
