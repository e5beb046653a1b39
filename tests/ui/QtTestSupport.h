#pragma once
// What the window's tests share: one offscreen QApplication per test program, waiting for the
// window to catch up, and acting on a menu or dialog that a test's click opens modally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

#include "ui/DialogView.h"

namespace tavrix::test {

// Bound of every wait: generous, as the tests run in parallel with real processes.
inline constexpr int kWaitMilliseconds = 30000;

// The test program's QApplication, created on the first call, on the offscreen platform unless
// QT_QPA_PLATFORM names another.
QApplication& QtApplication();

// Handles events until `done` holds or the bound has passed; returns whether it holds.
bool WaitUntil(const std::function<bool()>& done);

// The widget of control `id` of `view` as a `Widget`; null, and a failed expectation, when it is
// none or another kind.
template <class Widget>
Widget* At(const DialogView& view, int id) {
  auto* widget = qobject_cast<Widget*>(view.ControlWidget(id));
  EXPECT_NE(widget, nullptr) << "control " << id;
  return widget;
}

// Watches for a pop-up menu or modal window to come up while the test is blocked in the click
// that opened it, and hands it to `act` once. Stops when acted or when the object goes.
class WhenShown {
 public:
  // `act` returns false when the widget is not yet the one it waits for.
  explicit WhenShown(std::function<bool(QWidget&)> act);
  ~WhenShown();
  WhenShown(const WhenShown&) = delete;
  WhenShown& operator=(const WhenShown&) = delete;
  bool acted() const { return acted_; }

 private:
  std::unique_ptr<QTimer> timer_;
  std::function<bool(QWidget&)> act_;
  bool acted_ = false;
};

// Clicks the item of a shown pop-up menu with the text `item`, or dismisses the menu when `item`
// is empty.
std::unique_ptr<WhenShown> ChooseFromMenu(const QString& item);
// Hands the modal dialog view captioned `caption` to `act` once it is up.
std::unique_ptr<WhenShown> WhenDialog(const QString& caption, std::function<void(DialogView&)> act);

}  // namespace tavrix::test
