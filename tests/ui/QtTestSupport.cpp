#include "tests/ui/QtTestSupport.h"

#include <QMenu>
#include <QTest>

namespace tavrix::test {

QApplication& QtApplication() {
  static QApplication* application = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tavrix-ui-test";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the program: Qt objects of the tests may outlive any scope.
    return new QApplication(argc, argv);
  }();
  return *application;
}

bool WaitUntil(const std::function<bool()>& done) {
  return QTest::qWaitFor(done, kWaitMilliseconds);
}

WhenShown::WhenShown(std::function<bool(QWidget&)> act)
    : timer_(std::make_unique<QTimer>()), act_(std::move(act)) {
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
    QWidget* shown = QApplication::activePopupWidget();
    if (shown == nullptr) shown = QApplication::activeModalWidget();
    if (shown == nullptr || !act_(*shown)) return;
    acted_ = true;
    timer_->stop();
  });
  timer_->start(10);
}

WhenShown::~WhenShown() = default;

std::unique_ptr<WhenShown> ChooseFromMenu(const QString& item) {
  return std::make_unique<WhenShown>([item](QWidget& shown) {
    auto* menu = qobject_cast<QMenu*>(&shown);
    if (menu == nullptr) return false;
    if (item.isEmpty()) {
      QTest::keyClick(menu, Qt::Key_Escape);
      return true;
    }
    for (QAction* action : menu->actions()) {
      if (action->text() != item) continue;
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      return true;
    }
    return false;
  });
}

std::unique_ptr<WhenShown> WhenDialog(const QString& caption, std::function<void(DialogView&)> act) {
  return std::make_unique<WhenShown>([caption, act = std::move(act)](QWidget& shown) {
    auto* view = dynamic_cast<DialogView*>(&shown);
    if (view == nullptr || view->windowTitle() != caption) return false;
    act(*view);
    return true;
  });
}

}  // namespace tavrix::test

// Under LeakSanitizer: fontconfig keeps a cache Qt's font lookup makes it build, and frees it
// never; on a real X server Qt's platform plugin opens a D-Bus connection that libdbus keeps to
// the end. Both are the system's, not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
