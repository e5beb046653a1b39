// The window as the desktop starts and uses it, under a real X server (Xvfb): files on its command
// line converted, files and folders added through the desktop's file dialogs, the progress line
// counting a drop to its end, the group box drawn as a frame; pictures saved into the build folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "app/RunLock.h"
#include "app/TavrixApp.h"
#include "framework/MainDialogTemplate.h"
#include "tests/e2e/ProbeAudio.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWav.h"
#include "tests/ui/QtTestSupport.h"
#include "ui/MainWindowView.h"
#include "ui/RunTavrixWindow.h"

namespace tavrix {
namespace {

using test::At;
using test::Exists;
using test::TempDir;
using test::WaitUntil;
using test::WhenShown;
using test::WriteFile;

QStringList Lines(const QListWidget& list) {
  QStringList lines;
  for (int i = 0; i < list.count(); ++i) lines << list.item(i)->text();
  return lines;
}

// Picks `path` in the file dialog once it is up (or cancels it when `path` is empty).
std::unique_ptr<WhenShown> ChooseInFileDialog(const QString& path) {
  return std::make_unique<WhenShown>([path](QWidget& shown) {
    auto* dialog = qobject_cast<QFileDialog*>(&shown);
    if (dialog == nullptr) return false;
    if (path.isEmpty()) {
      dialog->reject();
      return true;
    }
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // the dialog's own check of the choice
    return true;
  });
}

// An encoder that waits for "SOURCE.go" before it writes its result.
constexpr const char* kGatedEncoder = "waitfile $3.go\nwrite $LAST 4096\n";

class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qgetenv("DISPLAY").isEmpty()) {
      if (std::getenv("CI") != nullptr) FAIL() << "no X server (xvfb-run) for the desktop window test";
      GTEST_SKIP() << "no X server (xvfb-run is not installed)";
    }
    test::QtApplication();
    // Qt's own dialogs, which the test can drive; the program takes the desktop's where there are.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QDir().mkpath(kFolder);
  }

  // Runs the window as tavrix runs it; `body` acts on it while it is up.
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
        if (!window.Ended()) {
          window.EndDialog(kIdCancel);
          view->Act([] {});
        }
      });
      RunTavrixWindow(window, ports);
    });
    ASSERT_TRUE(ran);
  }

  // Opens the window's menu on its background, below the options, and chooses `item`.
  static void ChooseFromWindowMenu(MainWindowView& view, const QString& item) {
    const auto choose = test::ChooseFromMenu(item);
    const QPoint outside(view.width() / 2, view.height() - 4);
    ASSERT_EQ(view.childAt(outside), nullptr);
    QContextMenuEvent event(QContextMenuEvent::Mouse, outside, view.mapToGlobal(outside));
    QApplication::sendEvent(&view, &event);
    EXPECT_TRUE(choose->acted()) << item.toStdString();
  }

  static void Save(QWidget& window, const QString& name) {
    const QString path = QString(kFolder) + "/" + name + ".png";
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
  }

  static constexpr const char* kFolder = TAVRIX_SCREENSHOT_DIR;
  TempDir dir;
  test::CurrentDirGuard cwd{dir.path()};
  QtPorts ports;
};

TEST_F(DesktopWindowTest, FilesOnTheCommandLineAreConvertedOnceTheWindowIsUp) {
  TAVRIX_REQUIRE_TOOL("flac");
  TAVRIX_REQUIRE_TOOL("ffprobe");
  std::filesystem::create_directories(dir / "music");
  const std::string tone = test::ToneWav({.seconds = 1});
  WriteFile(dir / "music/a.wav", tone);
  WriteFile(dir / "b.wav", tone);
  WriteFile(dir / "tavrix.ini", "[Options]\nType=3\nUseSrcPath=1\n");
  // As the desktop entry starts it: a path as given, relative to the folder it runs in.
  test::ChildSpec spec;
  spec.argv = {TAVRIX_WINDOW, dir / "music/a.wav", "b.wav"};
  spec.folder = dir.path();
  spec.stdinFile = "/dev/null";
  spec.stdoutFile = dir / "window.out";
  spec.stderrFile = dir / "window.err";
  const pid_t window = test::StartChild(spec);
  ASSERT_GT(window, 0);
  // Whole results: a file seen while flac still writes it would be ended with the window.
  const auto whole = [&](const std::string& result) {
    if (!Exists(dir / result)) return false;
    const auto audio = test::ProbeAudio(dir / result);
    return audio && audio->seconds > 0.99;
  };
  const bool converted = WaitUntil([&] { return whole("music/a.flac") && whole("b.flac"); });
  kill(window, SIGTERM);
  test::WaitChild(window);
  ASSERT_TRUE(converted) << test::ReadFile(dir / "window.err");
  for (const std::string result : {"music/a.flac", "b.flac"}) {
    const auto audio = test::ProbeAudio(dir / result);
    ASSERT_TRUE(audio) << result;
    EXPECT_EQ(audio->channels, 2);
    EXPECT_NEAR(audio->seconds, 1.0, 0.01) << result;
  }
  // flac's own banner and counters stay off the window's terminal.
  EXPECT_EQ(test::ReadFile(dir / "window.err").find("flac"), std::string::npos)
      << test::ReadFile(dir / "window.err");
  EXPECT_EQ(test::ReadFile(dir / "music/a.wav"), tone);
  EXPECT_EQ(test::ReadFile(dir / "b.wav"), tone);
}

TEST_F(DesktopWindowTest, ALaterStartInTheFolderHandsItsFilesToTheRunningWindow) {
  test::InstallFakeTool(dir.path(), "flac.exe", "write $LAST 4096\n");
  WriteFile(dir / "b.wav", "RIFF....WAVE");
  RunLock lock;  // as the running window's start took it
  ASSERT_TRUE(lock.Acquire());
  Run("Type=3\n", [this](MainWindowView& view) {
    QListWidget* log = At<QListWidget>(view, kIdLogList);
    test::ChildSpec spec;
    spec.argv = {TAVRIX_WINDOW, "b.wav"};
    spec.folder = dir.path();
    spec.stdinFile = "/dev/null";
    spec.stderrFile = dir / "second.err";
    const pid_t second = test::StartChild(spec);
    ASSERT_GT(second, 0);
    int status = -1;
    // This window's events go on meanwhile: it is the one taking the files.
    if (!WaitUntil([&] { return waitpid(second, &status, WNOHANG) == second; })) {
      kill(second, SIGKILL);  // it waits on a message box: it found no window to take the files
      test::WaitChild(second);
      FAIL() << "the second start did not end";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::ReadFile(dir / "second.err");
    EXPECT_TRUE(WaitUntil([&] { return log->count() == 2; })) << Lines(*log).join('|').toStdString();
    EXPECT_EQ(Lines(*log), (QStringList{"b.wav", "b.wav [Ok]"}));
  });
  EXPECT_TRUE(Exists(dir / "b.flac"));
}

TEST_F(DesktopWindowTest, TheProgressLineCountsAThreeFileDropToItsEnd) {
  test::InstallFakeTool(dir.path(), "flac.exe", kGatedEncoder);
  const std::string tone = test::ToneWav({.seconds = 0.1});
  WriteFile(dir / "a.wav", tone);
  WriteFile(dir / "b.wav", tone);
  test::WriteFileOfSize(dir / "c.txt", 100);  // not a type any route takes: a failure at once
  Run("Type=3\n", [this, &tone](MainWindowView& view) {
    const ProgressLine& line = view.progressLine();
    EXPECT_EQ(line.text(), "");
    view.QueueDrop({dir / "a.wav", dir / "b.wav", dir / "c.txt"});
    ASSERT_TRUE(WaitUntil([&] { return line.text() == "Файлы: 0 из 3, ошибок: 0"; }))
        << line.text().toStdString();
    EXPECT_EQ(line.permille(), 0);

    WriteFile(dir / "a.wav.go", "");
    ASSERT_TRUE(WaitUntil([&] {
      return line.text().startsWith("Файлы: 1 из 3, ошибок: 0, осталось около ");
    })) << line.text().toStdString();
    // By the sources' sizes: one of the two WAV files and the small text file.
    EXPECT_EQ(line.permille(), static_cast<int>(tone.size() * 1000 / (2 * tone.size() + 100)));
    Save(view, "drop-in-progress");

    WriteFile(dir / "b.wav.go", "");
    ASSERT_TRUE(WaitUntil([&] { return line.text().startsWith("Файлы: 3 из 3, ошибок: 1, за "); }))
        << line.text().toStdString();
    EXPECT_EQ(line.permille(), 1000);
    EXPECT_EQ(Lines(*At<QListWidget>(view, kIdLogList)),
              (QStringList{"a.wav", "b.wav", "c.txt", "a.wav [Ok]", "b.wav [Ok]",
                           "c.txt [Данный тип файла не поддерживается.]"}));
    // The caption and the tray keep their own texts.
    EXPECT_TRUE(WaitUntil([&] { return view.windowTitle() == QString::fromUtf8(kDropPrompt); }));
    Save(view, "drop-done");
  });
}

TEST_F(DesktopWindowTest, AddingFilesQueuesWhatTheDialogChoseAsADrop) {
  test::InstallFakeTool(dir.path(), "flac.exe", "write $LAST 4096\n");
  std::filesystem::create_directories(dir / "album/disc");
  WriteFile(dir / "one.wav", "RIFF....WAVE");
  WriteFile(dir / "album/02.wav", "RIFF....WAVE");
  WriteFile(dir / "album/01.wav", "RIFF....WAVE");
  WriteFile(dir / "album/disc/03.wav", "RIFF....WAVE");  // a sub-folder: entered only with Rcs
  Run("Type=3\n", [this](MainWindowView& view) {
    QListWidget* log = At<QListWidget>(view, kIdLogList);
    {
      const auto choose = ChooseInFileDialog(QString::fromStdString(dir / "one.wav"));
      ChooseFromWindowMenu(view, QString::fromUtf8("Добавить файлы…\tCtrl+O"));
      EXPECT_TRUE(choose->acted());
    }
    EXPECT_TRUE(WaitUntil([&] { return log->count() == 2; })) << Lines(*log).join('|').toStdString();
    EXPECT_EQ(Lines(*log), (QStringList{"one.wav", "one.wav [Ok]"}));

    {
      const auto choose = ChooseInFileDialog(QString::fromStdString(dir / "album"));
      ChooseFromWindowMenu(view, QString::fromUtf8("Добавить папку…"));
      EXPECT_TRUE(choose->acted());
    }
    EXPECT_TRUE(WaitUntil([&] { return log->count() == 6; })) << Lines(*log).join('|').toStdString();
    EXPECT_EQ(Lines(*log).mid(2), (QStringList{"01.wav", "02.wav", "01.wav [Ok]", "02.wav [Ok]"}));

    // Ctrl+O opens the same dialog; cancelled, nothing is queued.
    {
      const auto cancel = ChooseInFileDialog({});
      QTest::keyClick(&view, Qt::Key_O, Qt::ControlModifier);
      EXPECT_TRUE(cancel->acted());
    }
    QTest::qWait(100);
    EXPECT_EQ(log->count(), 6);
  });
  EXPECT_TRUE(Exists(dir / "one.flac"));
  EXPECT_TRUE(Exists(dir / "album/01.flac"));
  EXPECT_TRUE(Exists(dir / "album/02.flac"));
  EXPECT_FALSE(Exists(dir / "album/disc/03.flac"));
}

TEST_F(DesktopWindowTest, TheWindowMenuOffersAddingFilesBeforeTheDialogs) {
  Run("", [this](MainWindowView& view) {
    QStringList items;
    const auto look = std::make_unique<WhenShown>([&items](QWidget& shown) {
      auto* menu = qobject_cast<QMenu*>(&shown);
      if (menu == nullptr) return false;
      for (QAction* action : menu->actions()) items << (action->isSeparator() ? "-" : action->text());
      Save(*menu, "window-menu");
      QTest::keyClick(menu, Qt::Key_Escape);
      return true;
    });
    const QPoint outside(view.width() / 2, view.height() - 4);
    QContextMenuEvent event(QContextMenuEvent::Mouse, outside, view.mapToGlobal(outside));
    QApplication::sendEvent(&view, &event);
    EXPECT_TRUE(look->acted());
    EXPECT_EQ(items, (QStringList{"Добавить файлы…\tCtrl+O", "Добавить папку…", "-", "&Доп. настройка...",
                                  "&О программе..."}));
  });
}

// Darker than the window's background: a line of the frame.
bool IsLine(const QImage& image, int x, int y, QRgb background) {
  return qGray(image.pixel(x, y)) + 24 < qGray(background);
}

TEST_F(DesktopWindowTest, TheOptionsGroupBoxIsAFrameAroundThem) {
  Run("Type=5\n", [this](MainWindowView& view) {
    Save(view, "main-window");
    QWidget* group = nullptr;
    for (const auto& control : view.controls())
      if (control->control().kind == ControlKind::GroupBox) group = control->widget();
    ASSERT_NE(group, nullptr);
    const QImage image = group->grab().toImage();
    const QRgb background = view.palette().color(QPalette::Window).rgb();
    const int top = group->fontMetrics().height() / 2;
    const int w = image.width();
    const int h = image.height();
    // All four edges: left and right down the middle, the bottom, and the top right of the title.
    EXPECT_TRUE(IsLine(image, 0, h / 2, background));
    EXPECT_TRUE(IsLine(image, w - 2, h / 2, background));
    EXPECT_TRUE(IsLine(image, w / 2, h - 2, background));
    EXPECT_TRUE(IsLine(image, w - 10, top, background));
    // The title breaks the top edge and is not hidden behind a control.
    const QRect title(group->fontMetrics().averageCharWidth(), 0,
                      group->fontMetrics().horizontalAdvance("Параметры"), group->fontMetrics().height());
    for (const auto& control : view.controls()) {
      if (control->widget() == group || !control->widget()->isVisible()) continue;
      EXPECT_FALSE(control->widget()->geometry().intersects(title.translated(group->pos())))
          << "control " << control->id();
    }
  });
}

}  // namespace
}  // namespace tavrix
