#include "panel/CountIcon.h"

#include <algorithm>
#include <string_view>

#include "res/TrayPictures.h"

namespace tavrix {
namespace {

// The glyphs as drawn: X for ink. The fifth column is empty in every glyph.
constexpr std::string_view kGlyphRowsDrawn[10][kGlyphRows] = {
    {".XX..", "X..X.", "X..X.", "X..X.", "X..X.", "X..X.", ".XX.."},
    {"..X..", ".XX..", "..X..", "..X..", "..X..", "..X..", ".XXX."},
    {".XX..", "X..X.", "...X.", "...X.", "..X..", ".X...", "XXXX."},
    {"XXX..", "...X.", "...X.", ".XX..", "...X.", "...X.", "XXX.."},
    {"..X..", ".XX..", "X.X..", "X.X..", "XXXX.", "..X..", "..X.."},
    {"XXXX.", "X....", "XXX..", "...X.", "...X.", "...X.", "XXX.."},
    {".XXX.", "X....", "XXX..", "X..X.", "X..X.", "X..X.", ".XX.."},
    {"XXXX.", "...X.", "..X..", "..X..", "..X..", ".X...", ".X..."},
    {".XX..", "X..X.", "X..X.", ".XX..", "X..X.", "X..X.", ".XX.."},
    {".XX..", "X..X.", "X..X.", "X..X.", ".XXX.", "...X.", "XXX.."},
};

constexpr std::array<std::uint8_t, 10 * kGlyphCells> GlyphBytes() {
  std::array<std::uint8_t, 10 * kGlyphCells> bytes{};
  for (int digit = 0; digit < 10; ++digit)
    for (int r = 0; r < kGlyphRows; ++r)
      for (int c = 0; c < kGlyphColumns; ++c)
        bytes[digit * kGlyphCells + r * kGlyphColumns + c] = kGlyphRowsDrawn[digit][r][c] == 'X' ? 1 : 0;
  return bytes;
}

// Rows 0 to 8 are transparent; rows 9 to 15 are opaque exactly where bitmap 148 shows its logo.
constexpr std::array<std::uint8_t, kTrayIconSize * kMaskRowBytes> CountIconMask() {
  TrayIconImage icon;
  for (int y = 0; y < kTrayIconSize; ++y)
    for (int x = 0; x < kTrayIconSize; ++x)
      icon.SetTransparent(x, y, y < 9 || kCountBackgroundRows[y][x] == 'k');
  return icon.mask;
}

constexpr auto kCountIconMask = CountIconMask();

struct DigitPlace {
  int x;
  int divisor;  // hundreds, tens, ones
};

constexpr DigitPlace kDigitPlaces[] = {{1, 100}, {6, 10}, {11, 1}};
constexpr int kDigitTop = 1;

}  // namespace

const std::array<std::uint8_t, 10 * kGlyphCells> DigitGlyphs = GlyphBytes();

TrayIconImage MakeCountIcon(int count, const IndexedBitmap& background) {
  // Pending counts are never negative; the clamp only keeps the glyph index in the table.
  const int n = std::clamp(count, 0, kCountIconMaxCount);
  TrayIconImage icon;
  icon.image = background;
  icon.mask = kCountIconMask;
  for (const DigitPlace& place : kDigitPlaces) {
    const int digit = n / place.divisor % 10;
    for (int r = 0; r < kGlyphRows; ++r)
      for (int c = 0; c < kGlyphColumns; ++c) {
        if (DigitGlyphs[digit * kGlyphCells + r * kGlyphColumns + c] == 0) continue;
        const int x = place.x + c;
        const int y = kDigitTop + r;
        if (x > 15 || y > 15) continue;
        icon.SetTransparent(x, y, !icon.Transparent(x, y));
        icon.image.SetPixel(x, y, kDigitColourIndex);
      }
  }
  icon.image.colours[kDigitColourIndex] = kDigitColour;
  return icon;
}

std::unique_ptr<TrayIconImage> MakeCountIcon(int count, const TrayResources& resources) {
  const std::unique_ptr<IndexedBitmap> background = resources.LoadBitmap(kCountBackgroundId);
  if (!background) return nullptr;
  return std::make_unique<TrayIconImage>(MakeCountIcon(count, *background));
}

}  // namespace tavrix
