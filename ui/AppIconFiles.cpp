#include "ui/AppIconFiles.h"

#include "panel/TrayResources.h"
#include "ui/TrayIconPicture.h"

namespace tavrix {
namespace {

QImage AppIconPicture() {
  const std::unique_ptr<TrayIconImage> icon = BuiltInTrayPictures().LoadIcon(kAppIconId);
  return icon ? ToQImage(*icon) : QImage();
}

}  // namespace

QImage AppIconImage(int size) {
  return AppIconPicture().scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QString AppIconSvg() {
  const QImage picture = AppIconPicture();
  QString svg = QString(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                    "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
                    .arg(picture.width())
                    .arg(picture.height());
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      if (qAlpha(pixel) == 0) continue;
      svg += QString("<rect x=\"%1\" y=\"%2\" width=\"1\" height=\"1\" fill=\"%3\"/>\n")
                 .arg(x)
                 .arg(y)
                 .arg(QColor(pixel).name());
    }
  }
  return svg + "</svg>\n";
}

}  // namespace tavrix
