#pragma once
// The notification-area pictures as Qt images: each pixel in the colour of its index, and
// transparent where the mask says so.
#include <QIcon>
#include <QImage>

#include "panel/TrayIconImage.h"

namespace tavrix {

QImage ToQImage(const TrayIconImage& icon);
QIcon ToQIcon(const TrayIconImage& icon);

}  // namespace tavrix
