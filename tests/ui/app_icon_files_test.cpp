// The icon theme's pictures: the window's own icon, every pixel a square block at each size, and
// the SVG with one square per opaque pixel in its colour.
#include <gtest/gtest.h>

#include <QColor>

#include "panel/TrayResources.h"
#include "tests/ui/QtTestSupport.h"
#include "ui/AppIconFiles.h"
#include "ui/TrayIconPicture.h"

namespace tavrix {
namespace {

TEST(AppIconFilesTest, EachSizeIsTheWindowsIconWithSquarePixels) {
  test::QtApplication();
  const QImage own =
      ToQImage(*BuiltInTrayPictures().LoadIcon(kAppIconId)).convertToFormat(QImage::Format_ARGB32);
  for (const int size : kAppIconSizes) {
    SCOPED_TRACE(size);
    const QImage image = AppIconImage(size).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(size, size));
    const int block = size / own.width();
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        ASSERT_EQ(image.pixel(x, y), own.pixel(x / block, y / block)) << x << "," << y;
  }
}

TEST(AppIconFilesTest, TheSvgHasOneSquarePerOpaquePixel) {
  test::QtApplication();
  const QImage own = ToQImage(*BuiltInTrayPictures().LoadIcon(kAppIconId));
  const QString svg = AppIconSvg();
  int opaque = 0;
  for (int y = 0; y < own.height(); ++y) {
    for (int x = 0; x < own.width(); ++x) {
      const QString square = QString("<rect x=\"%1\" y=\"%2\" width=\"1\" height=\"1\" fill=\"%3\"/>")
                                 .arg(x)
                                 .arg(y)
                                 .arg(QColor(own.pixel(x, y)).name());
      const bool shown = qAlpha(own.pixel(x, y)) != 0;
      opaque += shown ? 1 : 0;
      EXPECT_EQ(svg.contains(square), shown) << x << "," << y;
    }
  }
  EXPECT_GT(opaque, 0);
  EXPECT_EQ(svg.count("<rect "), opaque);
  EXPECT_TRUE(svg.startsWith("<?xml"));
  EXPECT_TRUE(svg.endsWith("</svg>\n"));
}

}  // namespace
}  // namespace tavrix
