// The notification-area pictures as Qt draws them, and the clicks on the icon as mouse messages.
#include <gtest/gtest.h>

#include "panel/CountIcon.h"
#include "panel/TrayIcon.h"
#include "tests/ui/QtTestSupport.h"
#include "ui/QtTrayIcon.h"
#include "ui/TrayIconPicture.h"

namespace tavrix {
namespace {

TEST(TrayIconPictureTest, MaskedPixelsAreClearAndTheOthersShowTheirColour) {
  TrayIconImage icon;
  icon.image.colours[7] = {10, 20, 30};
  icon.image.colours[9] = {255, 0, 0};
  for (int y = 0; y < kTrayIconSize; ++y)
    for (int x = 0; x < kTrayIconSize; ++x) {
      icon.image.SetPixel(x, y, 7);
      icon.SetTransparent(x, y, true);
    }
  // Pixels on both sides of a mask byte's edge, where a wrong bit order would show.
  icon.SetTransparent(7, 3, false);
  icon.SetTransparent(8, 3, false);
  icon.image.SetPixel(8, 3, 9);
  icon.SetTransparent(0, 15, false);

  const QImage image = ToQImage(icon);
  ASSERT_EQ(image.size(), QSize(16, 16));
  EXPECT_EQ(image.pixel(7, 3), qRgba(10, 20, 30, 255));
  EXPECT_EQ(image.pixel(8, 3), qRgba(255, 0, 0, 255));
  EXPECT_EQ(image.pixel(0, 15), qRgba(10, 20, 30, 255));
  EXPECT_EQ(qAlpha(image.pixel(6, 3)), 0);
  EXPECT_EQ(qAlpha(image.pixel(9, 3)), 0);
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST(TrayIconPictureTest, TheCountIconShowsItsDarkRedDigitsOnAClearTop) {
  const auto icon = MakeCountIcon(5);
  ASSERT_NE(icon, nullptr);
  const QImage image = ToQImage(*icon);
  // "005": the ones digit starts at column 11, row 1; its top row is XXXX.
  EXPECT_EQ(image.pixel(11, 1), qRgba(128, 0, 0, 255));
  EXPECT_EQ(image.pixel(14, 1), qRgba(128, 0, 0, 255));
  EXPECT_EQ(qAlpha(image.pixel(15, 1)), 0);
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST(QtTrayIconTest, ClicksBecomeTheMouseMessagesOfTheTrayCallback) {
  struct Case {
    QSystemTrayIcon::ActivationReason reason;
    int message;
  };
  const Case cases[] = {
      {QSystemTrayIcon::Trigger, kWmLButtonDown},
      {QSystemTrayIcon::DoubleClick, kWmLButtonDblClk},
      {QSystemTrayIcon::Context, kWmRButtonDown},
      {QSystemTrayIcon::MiddleClick, kWmMButtonDown},
      {QSystemTrayIcon::Unknown, 0},
  };
  test::QtApplication();
  QtTrayIcon tray;
  std::vector<int> seen;
  tray.SetMouseHandler([&seen](int message) { seen.push_back(message); });
  EXPECT_EQ(tray.icon(), nullptr);
  tray.AddIcon(kTrayIconId, *MakeCountIcon(1), kTrayTip);
  ASSERT_NE(tray.icon(), nullptr);
  EXPECT_EQ(tray.icon()->toolTip(), "TAVRIX v2.4");
  std::vector<int> expected;
  for (const Case& c : cases) {
    emit tray.icon()->activated(c.reason);
    if (c.message != 0) expected.push_back(c.message);
  }
  EXPECT_EQ(seen, expected);
  tray.DeleteIcon(kTrayIconId);
  EXPECT_EQ(tray.icon(), nullptr);
}

}  // namespace
}  // namespace tavrix
