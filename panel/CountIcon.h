#pragma once
// The number icon: how many files are pending, as three dark red digits drawn into bitmap 148
// above its logo.
#include <array>
#include <cstdint>
#include <memory>

#include "panel/TrayIconImage.h"
#include "panel/TrayResources.h"

namespace tavrix {

inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 7;
inline constexpr int kGlyphCells = kGlyphColumns * kGlyphRows;

// Ten glyphs, one byte per cell (nonzero = ink), digit after digit, each row by row from the top.
extern const std::array<std::uint8_t, 10 * kGlyphCells> DigitGlyphs;

inline constexpr int kCountIconMaxCount = 999;
inline constexpr std::uint8_t kDigitColourIndex = 15;
inline constexpr Rgb kDigitColour{128, 0, 0};

// The count icon drawn on `background` (bitmap 148). A count above 999 shows 999.
TrayIconImage MakeCountIcon(int count, const IndexedBitmap& background);
// The same on the program's bitmap 148; null when it cannot be loaded. Owned by the caller.
std::unique_ptr<TrayIconImage> MakeCountIcon(int count,
                                             const TrayResources& resources = BuiltInTrayPictures());

}  // namespace tavrix
