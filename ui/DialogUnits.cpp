#include "ui/DialogUnits.h"

#include <QStringList>
#include <cmath>

namespace tavrix {
namespace {

int AcrossPixels(int units) {
  return static_cast<int>(std::lround(units * kPixelsPerUnitX));
}

int DownPixels(int units) {
  return static_cast<int>(std::lround(units * kPixelsPerUnitY));
}

}  // namespace

QRect ToPixels(const DialogRect& rect) {
  const int left = AcrossPixels(rect.x);
  const int top = DownPixels(rect.y);
  return QRect(left, top, AcrossPixels(rect.x + rect.width) - left, DownPixels(rect.y + rect.height) - top);
}

QSize DialogPixelSize(const DialogTemplate& tmpl) {
  return QSize(AcrossPixels(tmpl.rect.width), DownPixels(tmpl.rect.height));
}

QRect ControlPixels(const Control& control) {
  DialogRect rect = control.rect;
  if (control.kind == ControlKind::DropDownList) rect.height = kClosedComboHeightUnits;
  return ToPixels(rect);
}

QFont DialogFont(const DialogTemplate& tmpl) {
  QFont font;
  // Narrow faces first: the texts were laid out for a narrow bitmap font.
  QStringList families;
  families << QString::fromUtf8(tmpl.fontName) << "Liberation Sans"
           << "Arial"
           << "DejaVu Sans Condensed"
           << "Sans Serif";
  font.setFamilies(families);
  // Points at 96 pixels per inch, the density the units were measured at.
  font.setPixelSize(static_cast<int>(std::lround(tmpl.fontSize * 96.0 / 72.0)));
  return font;
}

}  // namespace tavrix
