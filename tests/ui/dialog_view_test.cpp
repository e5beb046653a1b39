// The dialog view: widgets at the template's places, redrawn from the model without echo, and the
// user's changes handed back as the model's notifications.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <utility>
#include <vector>

#include "framework/CDialog.h"
#include "framework/MainDialogTemplate.h"
#include "panel/AdvancedDialogTemplate.h"
#include "tests/ui/QtTestSupport.h"
#include "ui/DialogUnits.h"
#include "ui/TextRoom.h"

namespace tavrix {
namespace {

using test::QtApplication;

// A dialog that keeps every notification its controls send.
class RecordingDialog final : public CDialog {
 public:
  explicit RecordingDialog(const DialogTemplate& tmpl) : CDialog(tmpl, messages_) {}
  // Pairs of control id and notification code, in order of arrival. No test clears the list, so a
  // check of the whole list covers everything sent since the dialog was made.
  std::vector<std::pair<int, int>> commands;

 protected:
  void OnCommand(int id, int code) override {
    // Recorded before the base class handles it, so anything the base sends in turn lands after
    // the notification that caused it.
    commands.emplace_back(id, code);
    CDialog::OnCommand(id, code);
  }

 private:
  RecordingMessageBox messages_;
};

class DialogViewTest : public ::testing::Test {
 protected:
  template <class Widget>
  Widget* At(int id) {
    return test::At<Widget>(view, id);
  }
  DialogModel& model() { return dialog.model(); }

  QApplication& application = QtApplication();  // before any widget
  // Members are built in this order and destroyed in reverse, so the view is made on a living
  // dialog and is gone before it.
  RecordingDialog dialog{MainDialogTemplate()};
  DialogView view{dialog};
};

// The default units work out at 1.5 pixels a unit across and 1.625 down. Each edge is scaled and
// rounded by itself and the size is the difference, so an edge shared by two rectangles gets one
// pixel position. For {38, 98, 31, 13}: left 57, right 69 * 1.5 = 103.5 -> 104, width 47; top
// 159.25 -> 159, bottom 180.375 -> 180, height 21.
TEST(DialogUnitsTest, EdgesAreRoundedFromUnitsOnTheirOwn) {
  struct Case {
    DialogRect units;
    QRect pixels;
  };
  const Case cases[] = {
      {{0, 0, 231, 86}, QRect(0, 0, 347, 140)},       // 346.5 and 139.75 round up
      {{3, 98, 34, 13}, QRect(5, 159, 51, 21)},       // left 4.5 -> 5, right 55.5 -> 56
      {{38, 98, 31, 13}, QRect(57, 159, 47, 21)},     // touches the previous one at 56/57
      {{130, 198, 16, 13}, QRect(195, 322, 24, 21)},  // top 321.75 -> 322
      {{0, 0, 0, 0}, QRect(0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.units.x << "," << c.units.y << "," << c.units.width << ","
                                    << c.units.height);
    EXPECT_EQ(ToPixels(c.units), c.pixels);
  }
  EXPECT_EQ(DialogPixelSize(MainDialogTemplate()), QSize(347, 367));
}

// Units follow the font: a quarter of its average letter width across, an eighth of its height
// down; a text that would not fit widens the units across until it does.
TEST(DialogUnitsTest, BaseUnitsComeFromTheFontAndGrowUntilTheTextsFit) {
  // There is no fixture here to create the application, and QFont and QFontMetrics need one to
  // exist.
  QtApplication();
  for (const int pixels : {11, 16}) {
    QFont font = DialogFont(MainDialogTemplate());
    // Overrides the size that came with the template's font, so the formula is checked at two
    // sizes.
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The string has 52 letters, so dividing by 26 gives twice the average width, and adding 1
    // before halving rounds it to the nearest pixel. An advance of 338 gives 13, then 14 / 2 = 7
    // for an average of 6.5.
    EXPECT_EQ(FontBaseUnits(font).x, (letters / 26 + 1) / 2);
    EXPECT_EQ(FontBaseUnits(font).y, metrics.height());
  }
  // Four units across are one base width and eight down are one base height, so with a base of 7
  // by 15 both the position and the size come out as exactly 7 and 15.
  EXPECT_EQ(ToPixels({4, 8, 4, 8}, {7, 15}), QRect(7, 15, 7, 15));

  RecordingDialog dialog(MainDialogTemplate());
  DialogView view(dialog);
  const DialogBaseUnits measured = FontBaseUnits(view.font());
  // Only the width may exceed what the font gives, because widening for long texts acts across;
  // the height has to match exactly.
  EXPECT_GE(view.baseUnits().x, measured.x);
  EXPECT_EQ(view.baseUnits().y, measured.y);
  // A factor above 1.0 would mean that the widget's text still needs wider units. The search is
  // recursive, so widgets nested inside the controls are measured too.
  for (QWidget* widget : view.findChildren<QWidget*>()) EXPECT_LE(WidthFactorToFit(*widget, {}), 1.0);
}

TEST_F(DialogViewTest, EveryControlSitsAtItsTemplateRectangleWithTheRightWidget) {
  EXPECT_EQ(view.size(), DialogPixelSize(MainDialogTemplate(), view.baseUnits()));
  EXPECT_EQ(view.windowTitle(), QString::fromUtf8("Перетащите каталог или файл в окно"));
  // The loop indexes both lists with the same i, so a difference in length has to stop the test
  // here.
  ASSERT_EQ(view.controls().size(), model().Controls().size());
  for (std::size_t i = 0; i < view.controls().size(); ++i) {
    const Control& control = model().Controls()[i];
    QWidget* widget = view.controls()[i]->widget();
    SCOPED_TRACE(testing::Message() << "control " << i << " id " << control.id);
    DialogRect rect = control.rect;
    // The rectangle of a drop-down list is not used for its height: the widget on the screen has
    // the height of the closed box.
    if (control.kind == ControlKind::DropDownList) rect.height = kClosedComboHeightUnits;
    EXPECT_EQ(widget->geometry(), ToPixels(rect, view.baseUnits()));
    // geometry() is relative to the parent, so the comparison above means a place in the dialog
    // only if the view itself is the parent.
    EXPECT_EQ(widget->parentWidget(), &view);
    // The view has not been shown, so isVisible() would be false for every widget. isHidden()
    // tells whether the widget itself was hidden.
    EXPECT_EQ(!widget->isHidden(), control.visible);
  }
  // The spin of the gain box took the right end of its buddy.
  EXPECT_EQ(view.ControlWidget(kIdGainSpin)->geometry().left(),
            view.ControlWidget(kIdGainEdit)->geometry().right() + 1);
  EXPECT_EQ(At<QComboBox>(kIdFormatCombo)->count(), 14);
  EXPECT_EQ(At<QComboBox>(kIdFormatCombo)->itemText(3), "FLAC");
  // The list is filled from the template, but no entry is chosen until the model or the user does
  // so.
  EXPECT_EQ(At<QComboBox>(kIdFormatCombo)->currentIndex(), -1);
  EXPECT_EQ(At<QPushButton>(kIdBrowseButton)->text(), QString::fromUtf8("Обзор"));
  EXPECT_EQ(At<QCheckBox>(kIdRecurseCheck)->text(), QString::fromUtf8("Рекурсия"));
  EXPECT_FALSE(At<QLineEdit>(kIdOutputFolderEdit)->isReadOnly());
  EXPECT_FALSE(At<QLineEdit>(kIdValueEdit)->isReadOnly());
  EXPECT_NE(At<QListWidget>(kIdLogList), nullptr);
  const auto boxes = view.findChildren<QGroupBox*>();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0]->title(), QString::fromUtf8("Параметры"));
  // The label is searched for by its text among all labels of the view.
  bool unitLabel = false;
  for (const QLabel* label : view.findChildren<QLabel*>()) unitLabel = unitLabel || label->text() == "db";
  EXPECT_TRUE(unitLabel);
}

TEST_F(DialogViewTest, ChangesMadeByCodeAreDrawnWithoutComingBackAsTheUsers) {
  model().SetCurSel(kIdFormatCombo, 5);
  model().SetCheck(kIdRecurseCheck, 1);
  model().ResetContent(kIdPrimaryCombo);
  model().AddString(kIdPrimaryCombo, "320");
  model().AddString(kIdPrimaryCombo, "256");
  model().SetCurSel(kIdPrimaryCombo, 1);
  model().ShowWindow(kIdPrimaryCombo, true);
  model().EnableWindow(kIdBrowseButton, false);
  model().AddString(kIdLogList, "a.wav");
  model().AddString(kIdLogList, "b.wav");
  model().SetCurSel(kIdLogList, 1);
  model().SetCaption("a.wav");
  // Qt widgets such as QComboBox emit their change signals for changes made by code as well. A
  // redraw that let these signals through to the model would show up here as a notification.
  EXPECT_TRUE(dialog.commands.empty());

  EXPECT_EQ(At<QComboBox>(kIdFormatCombo)->currentText(), "MP3");
  EXPECT_TRUE(At<QCheckBox>(kIdRecurseCheck)->isChecked());
  EXPECT_EQ(At<QComboBox>(kIdPrimaryCombo)->count(), 2);
  EXPECT_EQ(At<QComboBox>(kIdPrimaryCombo)->currentText(), "256");
  // Again isHidden(), since the view is never shown in this test.
  EXPECT_FALSE(At<QComboBox>(kIdPrimaryCombo)->isHidden());
  EXPECT_FALSE(At<QPushButton>(kIdBrowseButton)->isEnabled());
  EXPECT_EQ(At<QListWidget>(kIdLogList)->count(), 2);
  EXPECT_EQ(At<QListWidget>(kIdLogList)->currentRow(), 1);
  EXPECT_EQ(view.windowTitle(), "a.wav");

  // A rebuilt list shows no selection until the model makes one.
  model().ResetContent(kIdPrimaryCombo);
  model().AddString(kIdPrimaryCombo, "128");
  // QComboBox makes its first entry current by itself when one is added to an empty box, so the
  // view has to put the index back to -1 to agree with the model.
  EXPECT_EQ(At<QComboBox>(kIdPrimaryCombo)->currentIndex(), -1);
  model().ResetContent(kIdLogList);
  EXPECT_EQ(At<QListWidget>(kIdLogList)->count(), 0);

  // An edit's text set by code raises the model's one EN_CHANGE, and no second from the widget.
  model().SetWindowText(kIdOutputFolderEdit, "/music/out");
  EXPECT_EQ(At<QLineEdit>(kIdOutputFolderEdit)->text(), "/music/out");
  // The whole record is compared, so this also shows that rebuilding the two lists above sent
  // nothing.
  EXPECT_EQ(dialog.commands, (std::vector<std::pair<int, int>>{{kIdOutputFolderEdit, kEnChange}}));
}

// The output folder is typed as well as browsed: a folder still to be made is taken as it is.
TEST_F(DialogViewTest, AnOutputFolderNotMadeYetCanBeTyped) {
  QLineEdit* folder = At<QLineEdit>(kIdOutputFolderEdit);
  folder->setFocus();
  // The key events go straight to the line edit, so the view need not be shown for the text to
  // arrive.
  QTest::keyClicks(folder, "/music/new/album");
  EXPECT_EQ(model().GetWindowText(kIdOutputFolderEdit), "/music/new/album");
}

TEST_F(DialogViewTest, ToolTipsFollowTheirTextsAndTheActiveFlag) {
  model().CreateToolTip();
  model().AddTool(kIdFormatCombo, "Выходной формат");
  // An empty text still registers the control, which lets the update below give it a tip. The mode
  // combo, checked after that, was never added and stays without one.
  model().AddTool(kIdPrimaryCombo, "");
  EXPECT_EQ(view.ControlWidget(kIdFormatCombo)->toolTip(), QString::fromUtf8("Выходной формат"));
  model().UpdateTipText(kIdPrimaryCombo, "Битрейт");
  EXPECT_EQ(view.ControlWidget(kIdPrimaryCombo)->toolTip(), QString::fromUtf8("Битрейт"));
  EXPECT_TRUE(view.ControlWidget(kIdModeCombo)->toolTip().isEmpty());  // never registered

  // Switching the tips off blanks them on the widgets while the model keeps the texts; that is why
  // switching them on again brings back the updated text without another call.
  model().ActivateToolTip(false);
  EXPECT_TRUE(view.ControlWidget(kIdFormatCombo)->toolTip().isEmpty());
  EXPECT_TRUE(view.ControlWidget(kIdPrimaryCombo)->toolTip().isEmpty());
  model().ActivateToolTip(true);
  EXPECT_EQ(view.ControlWidget(kIdPrimaryCombo)->toolTip(), QString::fromUtf8("Битрейт"));
}

TEST_F(DialogViewTest, TheUsersChangesReachTheModelAsItsNotifications) {
  view.show();
  QComboBox* format = At<QComboBox>(kIdFormatCombo);
  QTest::keyClick(format, Qt::Key_Down);
  EXPECT_EQ(model().GetCurSel(kIdFormatCombo), 0);

  QTest::mouseClick(At<QCheckBox>(kIdRecurseCheck), Qt::LeftButton);
  EXPECT_EQ(model().GetCheck(kIdRecurseCheck), 1);

  // This click has no state to check; its only trace is the kBnClicked entry in the expected list
  // below.
  QTest::mouseClick(At<QPushButton>(kIdBrowseButton), Qt::LeftButton);

  model().SetRange32(kIdGainSpin, -12, 12);
  model().SetPos(kIdGainSpin, 0);
  // The first button counts up and the second down: from 0, two clicks up and one down give the 1
  // expected in both the model and the edit.
  const auto arrows = view.ControlWidget(kIdGainSpin)->findChildren<QToolButton*>();
  ASSERT_EQ(arrows.size(), 2);
  QTest::mouseClick(arrows[0], Qt::LeftButton);
  QTest::mouseClick(arrows[0], Qt::LeftButton);
  QTest::mouseClick(arrows[1], Qt::LeftButton);
  EXPECT_EQ(model().GetWindowText(kIdGainEdit), "1");
  EXPECT_EQ(At<QLineEdit>(kIdGainEdit)->text(), "1");

  model().ShowWindow(kIdValueEdit, true);
  QLineEdit* value = At<QLineEdit>(kIdValueEdit);
  QTest::keyClicks(value, "42");
  EXPECT_EQ(model().GetWindowText(kIdValueEdit), "42");

  model().AddString(kIdLogList, "a.wav");
  model().AddString(kIdLogList, "b.wav");
  QListWidget* log = At<QListWidget>(kIdLogList);
  // An item view receives its mouse events on the viewport, and visualItemRect() is given in the
  // viewport's coordinates.
  QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, log->visualItemRect(log->item(1)).center());
  EXPECT_EQ(model().GetCurSel(kIdLogList), 1);

  // In the order of the actions above. The gain edit has four entries, one for the position set by
  // code and one for each of the three arrow clicks; typing "42" gives two, one per key. Filling
  // the log gives none.
  const std::vector<std::pair<int, int>> expected{
      {kIdFormatCombo, kCbnSelChange}, {kIdRecurseCheck, kBnClicked}, {kIdBrowseButton, kBnClicked},
      {kIdGainEdit, kEnChange},        {kIdGainEdit, kEnChange},      {kIdGainEdit, kEnChange},
      {kIdGainEdit, kEnChange},        {kIdValueEdit, kEnChange},     {kIdValueEdit, kEnChange},
      {kIdLogList, kLbnSelChange},
  };
  std::vector<std::pair<int, int>> seen;
  for (const auto& command : dialog.commands)
    if (command.second != kEnSetFocus && command.second != kEnKillFocus) seen.push_back(command);
  EXPECT_EQ(seen, expected);
}

TEST_F(DialogViewTest, TabbingIntoTheLogSelectsNoLine) {
  model().AddString(kIdLogList, "a.wav");
  model().AddString(kIdLogList, "b.wav");
  view.show();
  view.activateWindow();
  // A widget gets the keyboard focus only while its window is active, so activation has to be
  // awaited first.
  ASSERT_TRUE(test::WaitUntil([&] { return view.isActiveWindow(); }));
  QListWidget* log = At<QListWidget>(kIdLogList);
  // An item view that gets the focus without a current item makes its first one current by itself.
  // That must not reach the model as a selection.
  log->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(test::WaitUntil([&] { return log->hasFocus(); }));
  EXPECT_EQ(model().GetCurSel(kIdLogList), -1);
  EXPECT_TRUE(log->selectedItems().isEmpty());
  for (const auto& command : dialog.commands) EXPECT_NE(command.first, kIdLogList) << command.second;

  // The arrow keys still choose a line.
  QTest::keyClick(log, Qt::Key_Down);
  // Which line the key lands on is left open; what counts is that one is chosen and that the
  // widget and the model agree on it.
  EXPECT_GE(model().GetCurSel(kIdLogList), 0);
  EXPECT_EQ(log->currentRow(), model().GetCurSel(kIdLogList));
}

TEST_F(DialogViewTest, WhatTheModelRefusesIsUndoneOnTheScreen) {
  view.show();
  model().EnableWindow(kIdRecurseCheck, false);
  QCheckBox* recurse = At<QCheckBox>(kIdRecurseCheck);
  recurse->setEnabled(true);  // as if the screen lagged behind the model
  QTest::mouseClick(recurse, Qt::LeftButton);
  EXPECT_EQ(model().GetCheck(kIdRecurseCheck), 0);
  // The widget toggles itself on the click before the model has its say, so the view has to take
  // the tick back when the model refuses.
  EXPECT_FALSE(recurse->isChecked());
  EXPECT_TRUE(dialog.commands.empty());
}

TEST_F(DialogViewTest, EnterAndEscAreTheDialogsCommandsWhereverTheFocusIs) {
  view.show();
  QWidget* focused = view.ControlWidget(kIdFormatCombo);
  QTest::keyClick(focused, Qt::Key_Return);
  // By now Enter has gone through the base class's OnCommand; Esc still has to arrive as a
  // notification of its own.
  QTest::keyClick(focused, Qt::Key_Escape);
  const std::vector<std::pair<int, int>> expected{{kIdOk, kBnClicked}, {kIdCancel, kBnClicked}};
  std::vector<std::pair<int, int>> seen;
  for (const auto& command : dialog.commands)
    if (command.first == kIdOk || command.first == kIdCancel) seen.push_back(command);
  EXPECT_EQ(seen, expected);
}

TEST_F(DialogViewTest, TheAdvancedDialogIsDrawnFromItsTemplateByTheSameFactory) {
  // At() is bound to the fixture's view, so this test looks its controls up on its own view and
  // casts them itself. The dialog is declared first so that it outlives that view.
  RecordingDialog advanced(AdvancedDialogTemplate());
  DialogView advancedView(advanced);
  EXPECT_EQ(advancedView.windowTitle(), QString::fromUtf8("Доп. настройка"));
  EXPECT_EQ(advancedView.size(), DialogPixelSize(AdvancedDialogTemplate(), advancedView.baseUnits()));
  auto* ok = qobject_cast<QPushButton*>(advancedView.ControlWidget(kIdOk));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->geometry(), ToPixels({103, 144, 50, 14}, advancedView.baseUnits()));
  QStringList labels;
  for (const QLabel* label : advancedView.findChildren<QLabel*>()) labels << label->text();
  // The runs of spaces are part of the template's text and have to reach the label unchanged.
  EXPECT_TRUE(labels.contains(QString::fromUtf8("Azid:   Gain"))) << labels.join('|').toStdString();
  EXPECT_TRUE(labels.contains(QString::fromUtf8("Faac:  Качество")));
  auto* decoders = qobject_cast<QComboBox*>(advancedView.ControlWidget(kIdMp4DecoderCombo));
  ASSERT_NE(decoders, nullptr);
  EXPECT_EQ(decoders->itemText(1), "NEROAACDEC");

  advancedView.show();
  QTest::mouseClick(ok, Qt::LeftButton);
  // RecordingDialog hands each notification on to CDialog, so clicking OK really ends the dialog,
  // with the button's id as its result.
  EXPECT_TRUE(advanced.Ended());
  EXPECT_EQ(advanced.Result(), kIdOk);
}

}  // namespace
}  // namespace tavrix
