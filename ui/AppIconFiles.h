#pragma once
// The program's icon as files for the desktop: PNG pictures at the usual sizes and one SVG, drawn
// from the window's own icon pixel for pixel.
#include <QImage>
#include <QString>
#include <array>

namespace tavrix {

// The hicolor sizes written: whole multiples of the 16-pixel picture, so every pixel stays square.
inline constexpr std::array<int, 6> kAppIconSizes{16, 32, 48, 64, 128, 256};

// The window's icon, `size` pixels square.
QImage AppIconImage(int size);
// The same as an SVG document: one square per opaque pixel.
QString AppIconSvg();

}  // namespace tavrix
