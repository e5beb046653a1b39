#include "panel/TrayResources.h"

#include <array>
#include <iterator>
#include <string_view>

#include "res/AppIconPicture.h"
#include "res/TrayPictures.h"

namespace tavrix {
namespace {

using PictureRows = std::string_view[kTrayPictureSize];

struct IconPicture {
  int id;
  const PictureRows& rows;
};

constexpr IconPicture kIcons[] = {
    {kAppIconId, kAppIconRows},
    {kIdleIconId, kIdleIconRows},
    {kFinishedIconId, kFinishedIconRows},
};

struct BitmapPicture {
  int id;
  const PictureRows& rows;
};

constexpr BitmapPicture kBitmaps[] = {
    {kCountBackgroundId, kCountBackgroundRows},
};

const PictureColour& ColourOf(char key) {
  for (const PictureColour& colour : kPictureColours)
    if (colour.key == key) return colour;
  return kPictureColours[0];  // not reached: the pictures are checked when compiled
}

IndexedBitmap Draw(const PictureRows& rows) {
  IndexedBitmap bitmap;
  for (const PictureColour& colour : kPictureColours)
    bitmap.colours[colour.index] = {colour.red, colour.green, colour.blue};
  for (int y = 0; y < kTrayPictureSize; ++y)
    for (int x = 0; x < kTrayPictureSize; ++x) bitmap.SetPixel(x, y, ColourOf(rows[y][x]).index);
  return bitmap;
}

}  // namespace

std::unique_ptr<TrayIconImage> BuiltInTrayResources::LoadIcon(int id) const {
  for (const IconPicture& picture : kIcons) {
    if (picture.id != id) continue;
    auto icon = std::make_unique<TrayIconImage>();
    icon->image = Draw(picture.rows);
    for (int y = 0; y < kTrayPictureSize; ++y)
      for (int x = 0; x < kTrayPictureSize; ++x) icon->SetTransparent(x, y, picture.rows[y][x] == '.');
    return icon;
  }
  return nullptr;
}

std::unique_ptr<IndexedBitmap> BuiltInTrayResources::LoadBitmap(int id) const {
  // Drawn once: the count icon takes its background for every job queued.
  static const std::array<IndexedBitmap, std::size(kBitmaps)> drawn = [] {
    std::array<IndexedBitmap, std::size(kBitmaps)> bitmaps;
    for (std::size_t i = 0; i < bitmaps.size(); ++i) bitmaps[i] = Draw(kBitmaps[i].rows);
    return bitmaps;
  }();
  for (std::size_t i = 0; i < drawn.size(); ++i)
    if (kBitmaps[i].id == id) return std::make_unique<IndexedBitmap>(drawn[i]);
  return nullptr;
}

const TrayResources& BuiltInTrayPictures() {
  static const BuiltInTrayResources resources;
  return resources;
}

}  // namespace tavrix
