#include "ui/TrayIconPicture.h"

#include <QPixmap>

namespace tavrix {

QImage ToQImage(const TrayIconImage& icon) {
  QImage image(kTrayIconSize, kTrayIconSize, QImage::Format_ARGB32);
  for (int y = 0; y < kTrayIconSize; ++y) {
    for (int x = 0; x < kTrayIconSize; ++x) {
      const Rgb colour = icon.image.ColourAt(x, y);
      image.setPixel(x, y, qRgba(colour.red, colour.green, colour.blue, icon.Transparent(x, y) ? 0 : 255));
    }
  }
  return image;
}

QIcon ToQIcon(const TrayIconImage& icon) {
  return QIcon(QPixmap::fromImage(ToQImage(icon)));
}

}  // namespace tavrix
