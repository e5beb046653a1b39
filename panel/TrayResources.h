#pragma once
// The icons and the bitmap of the notification-area icon, and the window's own icon, by resource
// id. Loading goes through an interface so a test can make it fail; the program uses the built-in
// pictures of res/.
#include <memory>

#include "panel/TrayIconImage.h"

namespace tavrix {

inline constexpr int kAppIconId = 128;          // the main window's own icon
inline constexpr int kIdleIconId = 140;         // the logo
inline constexpr int kFinishedIconId = 143;     // the logo with "ok"
inline constexpr int kCountBackgroundId = 148;  // background of the number icon

class TrayResources {
 public:
  virtual ~TrayResources() = default;
  // A new copy of the icon, owned by the caller; null when there is no such icon.
  virtual std::unique_ptr<TrayIconImage> LoadIcon(int id) const = 0;
  // The bitmap; null when there is no such bitmap.
  virtual std::unique_ptr<IndexedBitmap> LoadBitmap(int id) const = 0;
};

class BuiltInTrayResources final : public TrayResources {
 public:
  std::unique_ptr<TrayIconImage> LoadIcon(int id) const override;
  std::unique_ptr<IndexedBitmap> LoadBitmap(int id) const override;
};

// The one instance the program uses.
const TrayResources& BuiltInTrayPictures();

}  // namespace tavrix
