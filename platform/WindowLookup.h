#pragma once
// Another program's top-level window, found by class name and title, and the process that owns
// it: post it the close command, wait for it to end, set its priority. No such window exists
// here, so the system implementation finds nothing; tests install the fake.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavrix {

using WindowId = std::int64_t;

class WindowLookup {
 public:
  virtual ~WindowLookup() = default;
  // The first top-level window with exactly this class name and title.
  virtual std::optional<WindowId> FindWindow(const std::string& className,
                                             const std::string& title) const = 0;
  // The process that owns the window; nothing when it is gone.
  virtual std::optional<int> WindowProcessId(WindowId window) const = 0;
  // Posts the window the system command "close"; false when it could not be posted.
  virtual bool PostCloseCommand(WindowId window) const = 0;
  // Blocks without a time limit until the process has ended.
  virtual void WaitProcessEnded(int processId) const = 0;
  // Sets the process's niceness (nothing: the program's own); false when refused or gone.
  virtual bool SetProcessNiceness(int processId, std::optional<int> niceness) const = 0;
};

class SystemWindowLookup final : public WindowLookup {
 public:
  std::optional<WindowId> FindWindow(const std::string&, const std::string&) const override {
    return std::nullopt;
  }
  std::optional<int> WindowProcessId(WindowId) const override { return std::nullopt; }
  bool PostCloseCommand(WindowId) const override { return false; }
  void WaitProcessEnded(int processId) const override;
  bool SetProcessNiceness(int processId, std::optional<int> niceness) const override;
};

// Windows and processes a test sets up; records what was asked of them in `calls`, in order
// ("close 7", "wait 4242", "nice 4242 19" or "nice 4242 own").
class FakeWindowLookup final : public WindowLookup {
 public:
  // Adds a window; returns its id.
  WindowId Add(const std::string& className, const std::string& title, int processId);
  // Removes the window and ends its process.
  void Remove(WindowId window);

  std::optional<WindowId> FindWindow(const std::string& className, const std::string& title) const override;
  std::optional<int> WindowProcessId(WindowId window) const override;
  bool PostCloseCommand(WindowId window) const override;
  void WaitProcessEnded(int processId) const override;
  bool SetProcessNiceness(int processId, std::optional<int> niceness) const override;

  // Whether a close command makes the window go away with its process (the default), as an
  // application that quits when asked.
  bool closeEndsProcess = true;
  // Called at each wait, before it returns (a test can look at files then).
  std::function<void(int processId)> onWait;
  mutable std::vector<std::string> calls;

 private:
  struct Window {
    std::string className;
    std::string title;
    int processId;
  };
  mutable std::map<WindowId, Window> windows_;
  WindowId next_ = 1;
};

}  // namespace tavrix
