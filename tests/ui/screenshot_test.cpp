// Pictures of the window under a real X server (Xvfb): the main window with each format's panel
// and both dialogs, saved into the build folder, and no text wider than the control showing it.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <cstdlib>

#include "app/TavrixApp.h"
#include "panel/OutputFormatTable.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/QtTestSupport.h"
#include "tests/ui/TextFit.h"
#include "ui/MainWindowView.h"
#include "ui/RunTavrixWindow.h"

namespace tavrix {
namespace {

using test::TempDir;
using test::WhenDialog;
using test::WriteFile;

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qgetenv("DISPLAY").isEmpty()) {
      if (std::getenv("CI") != nullptr) FAIL() << "no X server (xvfb-run) for the screenshot test";
      GTEST_SKIP() << "no X server (xvfb-run is not installed)";
    }
    test::QtApplication();
    QDir().mkpath(kFolder);
  }

  // Runs the window with these settings; `body` acts on it while it is up.
  void Run(const std::string& optionLines, const std::function<void(MainWindowView&)>& body) {
    WriteFile(dir / "tavrix.ini", "[Options]\n" + optionLines);
    TavrixApp app(ports.appPorts(), OptionsFile(dir / "tavrix.ini"));
    app.windowPort().SetWake([this] { ports.wake.Wake(); });
    const bool ran = app.Run([this, &body](CMainDlg& window) {
      QTimer::singleShot(0, [&body, &window] {
        MainWindowView* view = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
          if (auto* found = dynamic_cast<MainWindowView*>(widget)) view = found;
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        body(*view);
        window.EndDialog(kIdCancel);
        view->Act([] {});
      });
      RunTavrixWindow(window, ports);
    });
    ASSERT_TRUE(ran);
  }

  static void Save(QWidget& window, const QString& name) {
    const QString path = QString(kFolder) + "/" + name + ".png";
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
  }

  static constexpr const char* kFolder = TAVRIX_SCREENSHOT_DIR;
  TempDir dir;
  QtPorts ports;
};

TEST_F(ScreenshotTest, EveryPanelShowsItsTextsWhole) {
  for (std::size_t i = 0; i < outputFormats.size(); ++i) {
    const QString label = outputFormats[i].label;
    SCOPED_TRACE(label.toStdString());
    Run("Type=" + std::to_string(i) + "\n", [&](MainWindowView& view) {
      Save(view, QString("main-%1-%2").arg(i, 2, 10, QChar('0')).arg(label));
      const QStringList cut = test::TextsCut(view);
      EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    });
  }
}

TEST_F(ScreenshotTest, BothDialogsShowTheirTextsWhole) {
  struct Dialog {
    const char* caption;
    Qt::Key key;
    const char* file;
  };
  const Dialog dialogs[] = {{"О программе", Qt::Key_F1, "about"}, {"Доп. настройка", Qt::Key_F2, "advanced"}};
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.file);
    Run("", [&](MainWindowView& view) {
      bool seen = false;
      const auto shown = WhenDialog(QString::fromUtf8(d.caption), [&](DialogView& dialog) {
        seen = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        Save(dialog, d.file);
        const QStringList cut = test::TextsCut(dialog);
        EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
        QTest::keyClick(&dialog, Qt::Key_Escape);
      });
      QTest::keyClick(&view, d.key);
      EXPECT_TRUE(seen);
    });
  }
}

}  // namespace
}  // namespace tavrix
