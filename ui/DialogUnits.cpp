#include "ui/DialogUnits.h"

#include <QFontMetrics>
#include <QStringList>
#include <cmath>

namespace tavrix {
namespace {

int AcrossPixels(int units, const DialogBaseUnits& base) {
  return static_cast<int>(std::lround(units * base.x / 4));
}

int DownPixels(int units, const DialogBaseUnits& base) {
  return static_cast<int>(std::lround(units * base.y / 8));
}

}  // namespace

DialogBaseUnits FontBaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The average of the 52 letters, rounded to whole pixels.
  const int average = (letters / 26 + 1) / 2;
  return DialogBaseUnits{static_cast<double>(average), static_cast<double>(metrics.height())};
}

QRect ToPixels(const DialogRect& rect, const DialogBaseUnits& units) {
  const int left = AcrossPixels(rect.x, units);
  const int top = DownPixels(rect.y, units);
  return QRect(left, top, AcrossPixels(rect.x + rect.width, units) - left,
               DownPixels(rect.y + rect.height, units) - top);
}

QSize DialogPixelSize(const DialogTemplate& tmpl, const DialogBaseUnits& units) {
  return QSize(AcrossPixels(tmpl.rect.width, units), DownPixels(tmpl.rect.height, units));
}

QRect ControlPixels(const Control& control, const DialogBaseUnits& units) {
  DialogRect rect = control.rect;
  if (control.kind == ControlKind::DropDownList) rect.height = kClosedComboHeightUnits;
  return ToPixels(rect, units);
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
