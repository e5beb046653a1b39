#pragma once
// Pop-up menus as QMenu at the cursor; a command of 0 in a menu table is a separator.
#include "framework/PopupMenu.h"

namespace tavrix {

class QtPopupMenu final : public PopupMenuPort {
 public:
  int TrackPopupMenu(const PopupMenuTemplate& menu, int ownerId) override;
};

}  // namespace tavrix
