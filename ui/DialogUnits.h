#pragma once
// Dialog units of the template font on this screen: 1 unit is 1.5 pixels across and 1.625 down.
#include <QFont>
#include <QRect>
#include <QSize>

#include "framework/Control.h"
#include "framework/DialogTemplate.h"

namespace tavrix {

inline constexpr double kPixelsPerUnitX = 1.5;
inline constexpr double kPixelsPerUnitY = 1.625;
// A drop-down list's template height is that of its open list; closed it is this high.
inline constexpr int kClosedComboHeightUnits = 13;

// Each edge is rounded on its own, so controls that touch in units touch in pixels.
QRect ToPixels(const DialogRect& rect);
// The client area of a dialog of the template.
QSize DialogPixelSize(const DialogTemplate& tmpl);
// Where the control's widget sits: its rectangle, closed for drop-down lists.
QRect ControlPixels(const Control& control);
// The template's font, or the nearest this system has, at the size the units are measured in.
QFont DialogFont(const DialogTemplate& tmpl);

}  // namespace tavrix
