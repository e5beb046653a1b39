#pragma once
// What the tray and closing rules do to the main window itself: show, hide, minimise, restore,
// bring to the front.
#include <string>
#include <vector>

namespace tavrix {

class WindowStatePort {
 public:
  virtual ~WindowStatePort() = default;
  // ShowWindow(SW_SHOWNORMAL): visible and neither minimised nor maximised.
  virtual void ShowNormal() = 0;
  // ShowWindow(SW_HIDE): no window and no task bar button.
  virtual void Hide() = 0;
  // The default processing of SC_MINIMIZE: the window goes to the task bar.
  virtual void Minimize() = 0;
  // The default processing of SC_RESTORE: a minimised window gets its place back.
  virtual void Restore() = 0;
  virtual bool IsForeground() const = 0;
  virtual void SetForeground() = 0;
};

// Keeps the state and every call by name; for tests and for hosts without a screen.
class RecordingWindowState final : public WindowStatePort {
 public:
  void ShowNormal() override {
    calls.push_back("ShowNormal");
    visible = true;
    minimized = false;
  }
  void Hide() override {
    calls.push_back("Hide");
    visible = false;
  }
  void Minimize() override {
    calls.push_back("Minimize");
    minimized = true;
  }
  void Restore() override {
    calls.push_back("Restore");
    minimized = false;
    visible = true;
  }
  bool IsForeground() const override { return foreground; }
  void SetForeground() override {
    calls.push_back("SetForeground");
    foreground = true;
  }
  bool visible = true;
  bool minimized = false;
  bool foreground = false;
  std::vector<std::string> calls;
};

}  // namespace tavrix
