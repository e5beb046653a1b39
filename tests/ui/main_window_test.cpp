// The program's window over the whole application, offscreen: the worker runs fake tools, the
// window is run as tavrix runs it, and each test acts on it from inside its event loop.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "app/TavrixApp.h"
#include "framework/MainDialogTemplate.h"
#include "panel/AdvancedDialogTemplate.h"
#include "panel/TrayResources.h"
#include "platform/Profile.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/QtTestSupport.h"
#include "ui/MainWindowView.h"
#include "ui/RunTavrixWindow.h"
#include "ui/TrayIconPicture.h"

namespace tavrix {
namespace {

using test::At;
using test::ChooseFromMenu;
using test::Exists;
using test::TempDir;
using test::WaitUntil;
using test::WhenDialog;
using test::WriteFile;

// The texts of the rows from top to bottom, so that a test can compare the whole log with one
// expected list.
QStringList Lines(const QListWidget& list) {
  QStringList lines;
  for (int i = 0; i < list.count(); ++i) lines << list.item(i)->text();
  return lines;
}

class MainWindowTest : public ::testing::Test {
 protected:
  // Runs the window with these lines in the settings file; `body` acts on it while it is up. A
  // window the body leaves open is ended afterwards.
  void Run(const std::string& optionLines, const std::function<void(MainWindowView&)>& body) {
    // The file is written anew, so each run starts with just the given options and nothing left
    // over from an earlier run in the same test.
    WriteFile(dir / "tavrix.ini", "[Options]\n" + optionLines);
    TavrixApp app(ports.appPorts(), OptionsFile(dir / "tavrix.ini"));
    app.windowPort().SetWake([this] { ports.wake.Wake(); });
    const bool ran = app.Run([this, &body](CMainDlg& window) {
      // RunTavrixWindow does not return until the window is finished, so the body is queued first.
      // The zero timer fires once the event loop is running, and by then the view exists. The
      // captured references stay valid because the loop ends inside this callback.
      QTimer::singleShot(0, [this, &body, &window] {
        MainWindowView* view = FindView();
        ASSERT_NE(view, nullptr);
        body(*view);
        // A body that ended the window itself is left alone. Otherwise the dialog is ended
        // directly, behind the view's back, and the empty Act() gives the view the occasion to
        // notice it and leave the loop.
        if (!window.Ended()) {
          window.EndDialog(kIdCancel);
          view->Act([] {});
        }
      });
      RunTavrixWindow(window, ports);
    });
    // Once this line is reached the window is gone, so a test can read the settings file after
    // Run() and find what was saved on the way out.
    ASSERT_TRUE(ran);
  }

  // Returns the first main window among the top-level widgets, hidden ones included, or null if
  // there is none yet.
  static MainWindowView* FindView() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* view = dynamic_cast<MainWindowView*>(widget)) return view;
    return nullptr;
  }

  // Drags the paths onto the window and lets go.
  static void SendDrop(MainWindowView& view, const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
    // The events only point to the data, so it has to live until both have been delivered.
    // sendEvent() delivers at once, which makes a local object enough.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    // A real drop follows only if the entering drag was accepted, so both answers are checked.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    EXPECT_TRUE(drop.isAccepted());
  }

  // A drop, and the window's handling of it once the drag is over.
  static void Drop(MainWindowView& view, const std::vector<std::string>& paths) {
    SendDrop(view, paths);
    // The view queues the handling of the drop as a call to itself, which Qt delivers as a
    // MetaCall event. Sending just these events for this one window runs the handling at once,
    // without a turn of the whole event loop.
    QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
  }

  std::string Stored(const char* key) {
    // Reads the file from disk on each call. A missing key gives an empty string, so comparing
    // with an expected value fails for it too.
    return ProfileFile(dir / "tavrix.ini").GetString("Options", key, "", 1024);
  }

  QApplication& application = test::QtApplication();
  TempDir dir;
  // Built from dir, so it has to be declared after it, and it is destroyed before it.
  test::CurrentDirGuard cwd{dir.path()};
  // The ports belong to the fixture and not to a run, so the tray and the timer can still be
  // examined after Run() has returned.
  QtPorts ports;
};

// The log grows with the window; the option area moves down with the bottom edge and keeps its
// layout; the window cannot be made smaller than it was laid out.
TEST_F(MainWindowTest, EnlargingTheWindowGrowsTheLogAndMovesTheOptionsDown) {
  Run("", [](MainWindowView& view) {
    // The minimum is the size of the layout itself, so the options can move down but never up into
    // the log.
    EXPECT_EQ(view.minimumSize(), view.laidOutSize());
    QWidget* log = view.ControlWidget(kIdLogList);
    QWidget* format = view.ControlWidget(kIdFormatCombo);
    QWidget* spin = view.ControlWidget(kIdGainSpin);
    const QRect logBefore = log->geometry();
    const QRect formatBefore = format->geometry();
    const QRect spinBefore = spin->geometry();
    const QSize before = view.size();
    view.resize(before + QSize(120, 90));
    // Lets the resize and the moves that follow from it take effect before the geometry is read.
    QCoreApplication::processEvents();
    // The top left corner stays and only the right and bottom edges move, so the log takes up all
    // of the growth. The options below are translated by the 90 pixels of height and ignore the
    // 120 of width.
    EXPECT_EQ(log->geometry(), logBefore.adjusted(0, 0, 120, 90));
    EXPECT_EQ(format->geometry(), formatBefore.translated(0, 90));
    EXPECT_EQ(spin->geometry(), spinBefore.translated(0, 90));
    view.resize(before);
    QCoreApplication::processEvents();
    // Going back has to give the very same rectangles; moves that added up from one resize to the
    // next would leave a difference here.
    EXPECT_EQ(log->geometry(), logBefore);
    EXPECT_EQ(format->geometry(), formatBefore);
  });
}

// The progress line has a strip of its own between the log and the options, and keeps it when
// the window is enlarged.
TEST_F(MainWindowTest, TheProgressLineSitsBetweenTheLogAndTheOptions) {
  Run("", [](MainWindowView& view) {
    QWidget* log = view.ControlWidget(kIdLogList);
    QWidget* format = view.ControlWidget(kIdFormatCombo);
    // Checked at the laid-out size and again when enlarged, since the strip has to move down
    // together with the options.
    for (const QSize growth : {QSize(0, 0), QSize(120, 90)}) {
      view.resize(view.laidOutSize() + growth);
      QCoreApplication::processEvents();
      const QRect line = view.progressLine().geometry();
      EXPECT_GE(line.top(), log->geometry().bottom());
      EXPECT_LT(line.bottom(), format->geometry().top());
      // The strip has to be higher than one line of its font, or the text would be cut.
      EXPECT_GT(line.height(), view.progressLine().fontMetrics().height());
      EXPECT_GE(line.right(), format->geometry().right());
    }
    EXPECT_EQ(view.progressLine().text(), "");
  });
}

// The size goes into a section of its own beside the options, and only once it was changed.
TEST_F(MainWindowTest, TheSizeIsRememberedWithThePosition) {
  QSize opening;
  // A run without any resizing, which also tells the size the window opens with; the next run
  // measures its change from it.
  Run("", [&opening](MainWindowView& view) { opening = view.openingSize(); });
  EXPECT_EQ(test::ReadFile(dir / "tavrix.ini").find("[Window]"), std::string::npos);

  Run("PosX=30\n", [&opening](MainWindowView& view) {
    // Resized from the opening size and not from the current one, so the stored numbers have to be
    // exactly 200 and 100 larger.
    view.resize(opening + QSize(200, 100));
    QCoreApplication::processEvents();
  });
  const ProfileFile stored(dir / "tavrix.ini");
  EXPECT_EQ(stored.GetInt("Window", "Width", 0), opening.width() + 200);
  EXPECT_EQ(stored.GetInt("Window", "Height", 0), opening.height() + 100);

  // Started again on that file (Run() would write a new one): the window opens at that size, and
  // the options were written beside the size section.
  TavrixApp app(ports.appPorts(), OptionsFile(dir / "tavrix.ini"));
  app.windowPort().SetWake([this] { ports.wake.Wake(); });
  QSize shown;
  ASSERT_TRUE(app.Run([this, &shown](CMainDlg& window) {
    // The same sequence as in Run(): queue the action, enter the loop, end the dialog and let the
    // view notice. The size is only read here and compared after the loop.
    QTimer::singleShot(0, [&shown, &window] {
      MainWindowView* view = FindView();
      ASSERT_NE(view, nullptr);
      shown = view->size();
      window.EndDialog(kIdCancel);
      view->Act([] {});
    });
    RunTavrixWindow(window, ports);
  }));
  EXPECT_EQ(shown, opening + QSize(200, 100));
  // PosX came from the options of the second run and has survived two saves, so writing the size
  // did not disturb the other section.
  EXPECT_EQ(Stored("PosX"), "30");
}

TEST_F(MainWindowTest, ChoosingAFormatRebuildsThePanel) {
  Run("Type=3\n", [](MainWindowView& view) {
    QComboBox* format = At<QComboBox>(view, kIdFormatCombo);
    QComboBox* primary = At<QComboBox>(view, kIdPrimaryCombo);
    EXPECT_EQ(format->currentText(), "FLAC");
    // The entries as built for FLAC, kept so that the rebuild can be told from a list that was
    // left as it was.
    QStringList before;
    for (int i = 0; i < primary->count(); ++i) before << primary->itemText(i);

    // Type is the index in the format list, so going one down from 3 gives 4, which is also the
    // value found in the file at the end.
    QTest::keyClick(format, Qt::Key_Down);  // the user picks the next format, MP2

    const DialogModel& model = view.dialog().model();
    EXPECT_EQ(model.GetCurSel(kIdFormatCombo), 4);
    QStringList after;
    for (const std::string& item : model.Get(kIdPrimaryCombo).items) after << QString::fromStdString(item);
    EXPECT_NE(after, before);
    // The loop below indexes both lists, so their lengths have to match before it runs.
    ASSERT_EQ(primary->count(), after.size());
    for (int i = 0; i < primary->count(); ++i) EXPECT_EQ(primary->itemText(i), after[i]);
    // After the rebuild the widget has to agree with the model in the selection and the visibility
    // too, not just in the entries.
    EXPECT_EQ(primary->currentIndex(), model.GetCurSel(kIdPrimaryCombo));
    EXPECT_EQ(!primary->isHidden(), model.IsWindowVisible(kIdPrimaryCombo));
    QTest::keyClick(format, Qt::Key_Escape);  // the exchange on the way out takes the choice
  });
  EXPECT_EQ(Stored("Type"), "4");
}

TEST_F(MainWindowTest, TheWindowShowsItsOwnIconNotTheTrays) {
  Run("", [](MainWindowView& view) {
    const QImage shown = view.windowIcon().pixmap(kTrayIconSize, kTrayIconSize).toImage();
    const QImage own = ToQImage(*BuiltInTrayPictures().LoadIcon(kAppIconId));
    const QImage tray = ToQImage(*BuiltInTrayPictures().LoadIcon(kIdleIconId));
    // QImage's comparison also takes the pixel format into account, so both sides are converted to
    // one format and only the pixels decide.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), own.convertToFormat(QImage::Format_ARGB32));
    // Guards the check above: if both icons had the same picture, it could not tell which one the
    // window shows.
    EXPECT_NE(shown.convertToFormat(QImage::Format_ARGB32), tray.convertToFormat(QImage::Format_ARGB32));
    QTest::keyClick(&view, Qt::Key_Escape);
  });
}

TEST_F(MainWindowTest, DroppedFilesAreLoggedAtOnceAndTheirResultsWhenTheWorkerIsDone) {
  // The encoder waits for the test's word, so the name lines are seen before any result.
  test::InstallFakeTool(dir.path(), "flac.exe", "waitfile " + (dir / "go") + "\nwrite $LAST 4096\n");
  // The music has a folder of its own, apart from the settings file, the fake tool and the "go"
  // file.
  std::filesystem::create_directories(dir / "music");
  WriteFile(dir / "music/b.wav", "RIFF....WAVE");
  WriteFile(dir / "music/a.wav", "RIFF....WAVE");
  Run("Type=3\n", [this](MainWindowView& view) {
    QListWidget* log = At<QListWidget>(view, kIdLogList);
    // Dropped with b before a, so sorting by name anywhere on the way would show up in the log and
    // in the order of the runs.
    Drop(view, {dir / "music/b.wav", dir / "music/a.wav"});
    EXPECT_EQ(Lines(*log), (QStringList{"b.wav", "a.wav"}));
    // While the encoder is held up, the title names the file being worked on.
    EXPECT_TRUE(WaitUntil([&] { return view.windowTitle() == "b.wav"; })) << view.windowTitle().toStdString();

    // Releases the waiting encoder. The file stays in place, so the run for a.wav finds it at
    // once.
    WriteFile(dir / "go", "");
    // Two name lines and two result lines. The results are added below the names and do not
    // replace them.
    EXPECT_TRUE(WaitUntil([&] { return log->count() == 4; })) << Lines(*log).join('|').toStdString();
    EXPECT_EQ(Lines(*log), (QStringList{"b.wav", "a.wav", "b.wav [Ok]", "a.wav [Ok]"}));
    // The selection follows the newest line: the fourth one, row 3.
    EXPECT_EQ(log->currentRow(), 3);
    EXPECT_TRUE(WaitUntil([&] { return view.windowTitle() == QString::fromUtf8(kDropPrompt); }));
  });
  EXPECT_TRUE(Exists(dir / "music/a.flac"));
  EXPECT_TRUE(Exists(dir / "music/b.flac"));
  const auto runs = test::ReadFakeRuns(dir.path());
  ASSERT_EQ(runs.size(), 2u);
  // The third argument of the encoder's command line is the source file, so the two runs show the
  // order in which the files were converted.
  EXPECT_EQ(runs[0].args.at(2), dir / "music/b.wav");
  EXPECT_EQ(runs[1].args.at(2), dir / "music/a.wav");
}

TEST_F(MainWindowTest, TheLogsMenuClearsItAndARightClickLeavesTheSelection) {
  Run("", [](MainWindowView& view) {
    DialogModel& model = view.dialog().model();
    model.AddString(kIdLogList, "a.wav");
    model.AddString(kIdLogList, "a.wav [Ok]");
    // The selection is on the first line and both right clicks go to the second, so a click that
    // selected would be noticed.
    model.SetCurSel(kIdLogList, 0);
    QListWidget* log = At<QListWidget>(view, kIdLogList);
    const QPoint onSecondLine = log->visualItemRect(log->item(1)).center();
    {
      // The watcher has to be set up before the press, because the menu opens during it and would
      // otherwise wait for a choice. An empty text closes the menu without choosing, and the block
      // ends this watcher before the next one is made.
      const auto dismiss = ChooseFromMenu({});
      QTest::mousePress(log->viewport(), Qt::RightButton, {}, onSecondLine);
      EXPECT_TRUE(dismiss->acted());
    }
    EXPECT_EQ(log->count(), 2);
    EXPECT_EQ(model.GetCurSel(kIdLogList), 0);
    EXPECT_EQ(log->currentRow(), 0);

    const auto clear = ChooseFromMenu(QString::fromUtf8("Очистить"));
    QTest::mousePress(log->viewport(), Qt::RightButton, {}, onSecondLine);
    EXPECT_TRUE(clear->acted());
    EXPECT_EQ(log->count(), 0);
    // The model has to be emptied too; clearing only the widget would let the lines return with
    // the next redraw.
    EXPECT_EQ(model.GetCount(kIdLogList), 0);
  });
}

TEST_F(MainWindowTest, EnterDoesNothingAndEscEndsTheWindowWhichSavesTheSettings) {
  // Set in the last step of the body, so it shows that the body ran and got to its end.
  bool returned = false;
  Run("Type=8\nRcs=0\n", [&returned](MainWindowView& view) {
    QTest::mouseClick(At<QCheckBox>(view, kIdRecurseCheck), Qt::LeftButton);
    // Keys normally go to the focused widget, but there may be none, in which case the window
    // itself takes them.
    QWidget* focused = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &view;
    QTest::keyClick(focused, Qt::Key_Return);
    EXPECT_FALSE(view.dialog().Ended());
    EXPECT_TRUE(view.isVisible());
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_TRUE(view.dialog().Ended());
    // The dialog ends with the cancel result and yet saves its settings: Rcs went in as 0 and is
    // found as 1 below, because the click had ticked the box.
    EXPECT_EQ(view.dialog().Result(), kIdCancel);
    returned = true;
  });
  EXPECT_TRUE(returned);
  EXPECT_EQ(Stored("Type"), "8");
  EXPECT_EQ(Stored("Rcs"), "1");
  EXPECT_EQ(ports.tray.icon(), nullptr);  // removed with the window
  EXPECT_FALSE(ports.timer.IsRunning(kTrayTimerId));
}

TEST_F(MainWindowTest, TheCloseBoxRestoresTheWindowAndEndsIt) {
  Run("PosX=40\nPosY=30\n", [](MainWindowView& view) {
    view.showMinimized();
    view.close();
    // The window is brought back from its minimised state before it ends, so the position saved is
    // its normal one: 40 and 30, just as given in the file.
    EXPECT_FALSE(view.isMinimized());
    EXPECT_TRUE(view.dialog().Ended());
  });
  EXPECT_EQ(Stored("PosX"), "40");
  EXPECT_EQ(Stored("PosY"), "30");
}

TEST_F(MainWindowTest, EscWithAnInvalidValueShowsThePromptAndKeepsTheWindow) {
  Run("Type=1\n", [](MainWindowView& view) {
    DialogModel& model = view.dialog().model();
    model.ShowWindow(kIdValueEdit, true);
    // The value edit is made visible and given a text that is not a whole number, so the exchange
    // on the way out refuses it.
    model.SetWindowText(kIdValueEdit, "x");
    QString prompt;
    {
      // The prompt runs its own event loop inside the key click below, so it has to be answered by
      // a watcher set up beforehand. Returning false means that this widget was not the one waited
      // for; true means the prompt has been dealt with.
      const auto answer = std::make_unique<test::WhenShown>([&prompt](QWidget& shown) {
        auto* box = qobject_cast<QMessageBox*>(&shown);
        if (box == nullptr) return false;
        prompt = box->text();
        box->accept();
        return true;
      });
      QTest::keyClick(&view, Qt::Key_Escape);
    }
    EXPECT_EQ(prompt, QString::fromUtf8("Введите целое число."));
    // Esc must not end the dialog while a value is refused. Run() ends the window afterwards.
    EXPECT_FALSE(view.dialog().Ended());
  });
}

TEST_F(MainWindowTest, ADragIsTakenOnlyWhenItCarriesALocalFile) {
  Run("", [this](MainWindowView& view) {
    struct Case {
      QList<QUrl> urls;
      bool taken;
    };
    const QUrl local = QUrl::fromLocalFile(QString::fromStdString(dir / "a.wav"));
    const QUrl remote("https://example.org/b.wav");
    const Case cases[] = {
        {{remote}, false},
        {{remote, local}, true},
        {{local}, true},
        {{}, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.urls.size() << " urls, taken " << c.taken);
      QMimeData data;
      data.setUrls(c.urls);
      QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      // The event starts out refused, so if it is accepted in the end, the view has done it. The
      // same goes for the move event below.
      enter.ignore();
      QApplication::sendEvent(&view, &enter);
      EXPECT_EQ(enter.isAccepted(), c.taken);
      // Qt asks for consent again on each move, so the view has to give the same answer there as
      // on entering.
      QDragMoveEvent move(QPoint(30, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      move.ignore();
      QApplication::sendEvent(&view, &move);
      EXPECT_EQ(move.isAccepted(), c.taken);
    }
    QMimeData mixed;
    mixed.setUrls({remote, local});
    // Taking a mixed drag does not mean taking all of it: the remote address is left out and only
    // the local path comes through.
    EXPECT_EQ(MainWindowView::DroppedFiles(mixed), std::vector<std::string>{dir / "a.wav"});
  });
}

// The drop is handled once the drag is over, as a posted WM_DROPFILES is: the drag's source is
// not held while a folder is scanned or a prompt waits for the user.
TEST_F(MainWindowTest, ADropRefusedByTheExchangePromptsAfterTheDragHasEnded) {
  WriteFile(dir / "a.wav", "RIFF....WAVE");
  Run("Type=1\n", [this](MainWindowView& view) {
    DialogModel& model = view.dialog().model();
    model.ShowWindow(kIdValueEdit, true);
    model.SetWindowText(kIdValueEdit, "x");
    bool dropReturned = false;
    bool promptAfterDrop = false;
    const auto answer = std::make_unique<test::WhenShown>([&](QWidget& shown) {
      auto* box = qobject_cast<QMessageBox*>(&shown);
      if (box == nullptr) return false;
      // Notes whether the drop had already returned when the prompt appeared. Had the drop been
      // handled inside the event, the flag would still be false here.
      promptAfterDrop = dropReturned;
      box->accept();
      return true;
    });
    // SendDrop() and not Drop(), because the queued handling must not run yet. It runs only in
    // WaitUntil() below, after dropReturned has been set.
    SendDrop(view, {dir / "a.wav"});
    dropReturned = true;
    EXPECT_TRUE(WaitUntil([&] { return answer->acted(); }));
    EXPECT_TRUE(promptAfterDrop);
    // With the exchange refused, the dropped file is not taken and its name is not logged.
    EXPECT_EQ(At<QListWidget>(view, kIdLogList)->count(), 0);
  });
}

TEST_F(MainWindowTest, F2OpensTheAdvancedDialogWhoseOkAppliesItsChoices) {
  Run("ShowHint=1\n", [](MainWindowView& view) {
    EXPECT_EQ(view.ControlWidget(kIdFormatCombo)->toolTip(), QString::fromUtf8("Выходной формат"));
    bool seen = false;
    // Set up before F2 is pressed, as the advanced dialog keeps the key click from returning until
    // it is closed. By the same token seen can be checked right after the click.
    const auto advanced = WhenDialog(QString::fromUtf8("Доп. настройка"), [&seen](DialogView& dialog) {
      seen = true;
      auto* hints = qobject_cast<QCheckBox*>(dialog.ControlWidget(kIdShowHintCheck));
      ASSERT_NE(hints, nullptr);
      EXPECT_TRUE(hints->isChecked());
      // The box starts ticked because of ShowHint=1, so this click turns the hints off. The change
      // counts only once OK is clicked.
      QTest::mouseClick(hints, Qt::LeftButton);
      QTest::mouseClick(dialog.ControlWidget(kIdOk), Qt::LeftButton);
    });
    QTest::keyClick(&view, Qt::Key_F2);
    EXPECT_TRUE(seen);
    // The choice takes effect on the open main window at once, and the file has it as 0 after the
    // run.
    EXPECT_TRUE(view.ControlWidget(kIdFormatCombo)->toolTip().isEmpty());
  });
  EXPECT_EQ(Stored("ShowHint"), "0");
}

TEST_F(MainWindowTest, F1OpensTheAboutDialogAndEscClosesIt) {
  Run("", [](MainWindowView& view) {
    QStringList labels;
    bool logo = false;
    const auto about = WhenDialog(QString::fromUtf8("О программе"), [&](DialogView& dialog) {
      for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // The icon label is known by its object name and has to hold a picture that ends within
        // the left quarter of the box. All other labels are collected, so an extra line of text
        // would fail the comparison below.
        if (label->objectName() == "aboutIcon")
          logo = !label->pixmap().isNull() && label->geometry().right() < dialog.width() / 4;
        else
          labels << label->text();
      }
      QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QTest::keyClick(&view, Qt::Key_F1);
    EXPECT_EQ(labels, QStringList{"TAVRIX v2.4"});
    EXPECT_TRUE(logo);  // the program's icon in the box's left part
    // The Esc that closed the box must not go on to the main window and end that as well.
    EXPECT_FALSE(view.dialog().Ended());
  });
}

TEST_F(MainWindowTest, ARightClickOutsideTheControlsOffersTheWindowMenu) {
  Run("", [](MainWindowView& view) {
    bool seen = false;
    const auto about = WhenDialog(QString::fromUtf8("О программе"), [&seen](DialogView& dialog) {
      seen = true;
      dialog.close();
    });
    // Two watchers are waiting at once, one to choose from the menu and one for the dialog which
    // that choice opens. Both have to be in place before the event is sent.
    const auto choose = ChooseFromMenu(QString::fromUtf8("&О программе..."));
    // Below the group box, where no control lies.
    const QPoint outside(view.width() / 2, view.height() - 4);
    // Makes sure that the point, four pixels above the bottom edge, really is bare window; over a
    // control the event would test something else.
    ASSERT_EQ(view.childAt(outside), nullptr);
    QContextMenuEvent event(QContextMenuEvent::Mouse, outside, view.mapToGlobal(outside));
    QApplication::sendEvent(&view, &event);
    EXPECT_TRUE(choose->acted());
    EXPECT_TRUE(seen);
  });
}

TEST_F(MainWindowTest, MinimisingHidesTheWindowIntoTheTrayOnlyWithMinTray) {
  // The answer is fixed here, so the test does not depend on whether the desktop it runs on has a
  // notification area.
  ports.windowState.SetTrayAvailable([] { return true; });
  for (const bool minTray : {false, true}) {
    SCOPED_TRACE(minTray ? "MINTRAY=1" : "MINTRAY=0");
    Run(minTray ? "MINTRAY=1\n" : "MINTRAY=0\n", [this, minTray](MainWindowView& view) {
      view.showMinimized();
      // Gives the window time to hide. This matters most for MINTRAY=0, where the check is that
      // nothing happens and there is no condition to wait for.
      QTest::qWait(50);
      if (minTray) {
        EXPECT_TRUE(WaitUntil([&] { return !view.isVisible(); }));
      }
      EXPECT_EQ(view.isVisible(), !minTray);
      ASSERT_NE(ports.tray.icon(), nullptr);
      // Stands for a click on the tray icon. It has to bring the window back from both states,
      // hidden and merely minimised.
      emit ports.tray.icon()->activated(QSystemTrayIcon::Trigger);
      EXPECT_TRUE(view.isVisible());
      EXPECT_FALSE(view.isMinimized());
    });
  }
}

TEST_F(MainWindowTest, WithoutANotificationAreaMinimisingKeepsTheWindowOnTheTaskBar) {
  ports.windowState.SetTrayAvailable([] { return false; });
  Run("MINTRAY=1\n", [](MainWindowView& view) {
    view.showMinimized();
    QTest::qWait(50);
    EXPECT_TRUE(view.isVisible());
    // Hidden without a tray icon to click, the window could not be reached any more, so it stays
    // minimised even though MINTRAY=1 asks for the tray.
    EXPECT_TRUE(view.isMinimized());
  });
}

TEST_F(MainWindowTest, TheTraysExitClosesTheWindow) {
  Run("", [this](MainWindowView& view) {
    ASSERT_NE(ports.tray.icon(), nullptr);
    const auto exit = ChooseFromMenu(QString::fromUtf8("Выход"));
    // The context reason stands for a right click on the icon, which opens the tray's menu; the
    // watcher above then chooses its exit entry.
    emit ports.tray.icon()->activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(exit->acted());
    EXPECT_TRUE(view.dialog().Ended());
  });
}

TEST_F(MainWindowTest, TheWindowsTimerStepsTheTrayBlink) {
  Run("", [this](MainWindowView& view) {
    EXPECT_TRUE(ports.timer.IsRunning(kTrayTimerId));
    const TrayIcon& tray = view.mainDialog().tray();
    // Waiting runs the event loop, which lets the window's timer fire and step the count until it
    // is seen at 0.
    EXPECT_TRUE(WaitUntil([&] { return tray.TrayBlinkCount() == 0; })) << tray.TrayBlinkCount();
    QTest::keyClick(&view, Qt::Key_Escape);
  });
}

TEST_F(MainWindowTest, BrowsingOffersTheTrimmedFolderAndACancelLeavesTheBoxAlone) {
  std::filesystem::create_directories(dir / "out/picked");
  // The folder is stored with a slash at the end, and the dialog has to be offered the path
  // without it.
  Run("UseSrcPath=0\nPath=" + (dir / "out") + "/\n", [this](MainWindowView& view) {
    QLineEdit* folder = At<QLineEdit>(view, kIdOutputFolderEdit);
    const QString before = folder->text();
    QString title;
    QString offered;
    {
      // The first dialog is cancelled. The block ends this watcher, so it cannot also catch the
      // second dialog, in which a folder is picked.
      const auto cancel = std::make_unique<test::WhenShown>([&](QWidget& shown) {
        auto* dialog = qobject_cast<QFileDialog*>(&shown);
        if (dialog == nullptr) return false;
        title = dialog->windowTitle();
        offered = dialog->directory().absolutePath();
        dialog->reject();
        return true;
      });
      QTest::mouseClick(At<QPushButton>(view, kIdBrowseButton), Qt::LeftButton);
    }
    EXPECT_EQ(title, QString::fromUtf8("Каталог вывода"));
    EXPECT_EQ(offered.toStdString(), dir / "out");
    EXPECT_EQ(folder->text(), before);

    const auto pick = std::make_unique<test::WhenShown>([this](QWidget& shown) {
      auto* dialog = qobject_cast<QFileDialog*>(&shown);
      if (dialog == nullptr) return false;
      dialog->setDirectory(QString::fromStdString(dir / "out/picked"));
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept is protected
      return true;
    });
    QTest::mouseClick(At<QPushButton>(view, kIdBrowseButton), Qt::LeftButton);
    EXPECT_EQ(folder->text().toStdString(), dir / "out/picked");
    // The picked folder has to be in the model as well as on the screen, since the settings are
    // taken from the model.
    EXPECT_EQ(view.dialog().model().GetWindowText(kIdOutputFolderEdit), dir / "out/picked");
  });
}

}  // namespace
}  // namespace tavrix
