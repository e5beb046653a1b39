// The pictures of the tray icon keep the layout the number icon and the blink rely on.
#include <gtest/gtest.h>

#include "panel/TrayResources.h"

namespace tavrix {
namespace {

constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};

TEST(TrayPictures, IdleIconIsALogoInTheLowerSevenRows) {
  const auto idle = BuiltInTrayPictures().LoadIcon(kIdleIconId);
  ASSERT_NE(idle, nullptr);
  bool logo = false;
  for (int y = 0; y < kTrayIconSize; ++y)
    for (int x = 0; x < kTrayIconSize; ++x) {
      if (y < 9) {
        EXPECT_TRUE(idle->Transparent(x, y)) << x << "," << y;
      }
      logo = logo || !idle->Transparent(x, y);
    }
  EXPECT_TRUE(logo);
}

TEST(TrayPictures, FinishedIconAddsRedLettersAboveTheSameLogo) {
  const auto idle = BuiltInTrayPictures().LoadIcon(kIdleIconId);
  const auto finished = BuiltInTrayPictures().LoadIcon(kFinishedIconId);
  ASSERT_NE(idle, nullptr);
  ASSERT_NE(finished, nullptr);
  int red = 0;
  for (int y = 0; y < kTrayIconSize; ++y)
    for (int x = 0; x < kTrayIconSize; ++x) {
      const bool shown = !finished->Transparent(x, y);
      if (y < 8) {
        if (shown) {
          EXPECT_EQ(finished->image.ColourAt(x, y), kRed) << x << "," << y;
        }
        red += shown ? 1 : 0;
      } else {
        EXPECT_EQ(finished->Transparent(x, y), idle->Transparent(x, y)) << x << "," << y;
        if (shown) {
          EXPECT_EQ(finished->image.ColourAt(x, y), idle->image.ColourAt(x, y)) << x << "," << y;
        }
      }
    }
  EXPECT_GT(red, 0);
}

TEST(TrayPictures, CountBackgroundIsNearBlackAboveANavyAndWhiteLogo) {
  const auto bitmap = BuiltInTrayPictures().LoadBitmap(kCountBackgroundId);
  ASSERT_NE(bitmap, nullptr);
  const auto idle = BuiltInTrayPictures().LoadIcon(kIdleIconId);
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(bitmap->colours[10], (Rgb{4, 4, 4}));
  EXPECT_EQ(bitmap->colours[255], kWhite);
  for (int y = 0; y < kTrayIconSize; ++y)
    for (int x = 0; x < kTrayIconSize; ++x) {
      const int index = bitmap->PixelAt(x, y);
      EXPECT_NE(index, 15) << "index 15 belongs to the digits";
      if (y < 9) {
        EXPECT_EQ(index, 10) << x << "," << y;
        continue;
      }
      // The logo of the icons, in navy and white on the near-black ground.
      const bool logo = index != 10;
      EXPECT_EQ(logo, !idle->Transparent(x, y)) << x << "," << y;
      if (logo) {
        const Rgb colour = bitmap->ColourAt(x, y);
        EXPECT_TRUE(colour == kNavy || (colour == kWhite && index == 255)) << x << "," << y;
      }
    }
}

TEST(TrayPictures, TheWindowIconIsAPictureOfItsOwn) {
  const auto app = BuiltInTrayPictures().LoadIcon(kAppIconId);
  const auto idle = BuiltInTrayPictures().LoadIcon(kIdleIconId);
  ASSERT_NE(app, nullptr);
  ASSERT_NE(idle, nullptr);
  int opaque = 0;
  int differing = 0;
  for (int y = 0; y < kTrayIconSize; ++y)
    for (int x = 0; x < kTrayIconSize; ++x) {
      opaque += app->Transparent(x, y) ? 0 : 1;
      differing += app->Transparent(x, y) != idle->Transparent(x, y) ? 1 : 0;
    }
  // It fills its square, where the tray's idle logo keeps to the lower rows.
  EXPECT_GT(opaque, kTrayIconSize * kTrayIconSize * 3 / 4);
  EXPECT_GT(differing, kTrayIconSize * 4);
}

TEST(TrayPictures, UnknownIdsLoadNothing) {
  EXPECT_EQ(BuiltInTrayPictures().LoadIcon(kCountBackgroundId), nullptr);
  EXPECT_EQ(BuiltInTrayPictures().LoadBitmap(kIdleIconId), nullptr);
}

}  // namespace
}  // namespace tavrix
