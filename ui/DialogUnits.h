#pragma once
// Dialog units as the dialog font measures them on this screen: across, a quarter of the font's
// average character width (of "A".."Z" and "a".."z"); down, an eighth of its height. For the
// template's own bitmap font (6 by 13 pixels) 1 unit is 1.5 pixels across and 1.625 down.
#include <QFont>
#include <QRect>
#include <QSize>

#include "framework/Control.h"
#include "framework/DialogTemplate.h"

namespace tavrix {

// Pixels per 4 units across and per 8 units down.
struct DialogBaseUnits {
  double x = 6;
  double y = 13;
  bool operator==(const DialogBaseUnits&) const = default;
};

// A drop-down list's template height is that of its open list; closed it is this high.
inline constexpr int kClosedComboHeightUnits = 13;

// The base units of a font: its average character width, rounded, and its height.
DialogBaseUnits FontBaseUnits(const QFont& font);

// Each edge is rounded on its own, so controls that touch in units touch in pixels.
QRect ToPixels(const DialogRect& rect, const DialogBaseUnits& units = {});
// The client area of a dialog of the template.
QSize DialogPixelSize(const DialogTemplate& tmpl, const DialogBaseUnits& units = {});
// Where the control's widget sits: its rectangle, closed for drop-down lists.
QRect ControlPixels(const Control& control, const DialogBaseUnits& units = {});
// The template's font, or the nearest this system has, at the size the units are measured in.
QFont DialogFont(const DialogTemplate& tmpl);

}  // namespace tavrix
