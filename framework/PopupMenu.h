#pragma once
// Pop-up menus as data, and the port that shows one at the cursor. Menus come from the program's
// own tables; a view (or a test) shows them and tells which command the user chose.
#include <span>
#include <string>
#include <vector>

namespace tavrix {

struct MenuItemTemplate {
  int command = 0;
  const char* text = "";  // UTF-8; '&' marks the access key
};

struct PopupMenuTemplate {
  int id = 0;
  std::span<const MenuItemTemplate> items;
};

// The owner of a menu that is not a control: the window itself.
inline constexpr int kMenuOwnerWindow = 0;

class PopupMenuPort {
 public:
  virtual ~PopupMenuPort() = default;
  // Shows `menu` at the cursor position, tracking the right button, owned by the window
  // (kMenuOwnerWindow) or by the control `ownerId`. Returns the command chosen, 0 for none; the
  // caller hands it to the owner's command handling.
  virtual int TrackPopupMenu(const PopupMenuTemplate& menu, int ownerId) = 0;
};

// Records the menus shown and answers with a preset choice; for tests and for hosts without a
// screen (which choose nothing).
class ScriptedPopupMenu final : public PopupMenuPort {
 public:
  explicit ScriptedPopupMenu(int choice = 0) : choice(choice) {}
  int TrackPopupMenu(const PopupMenuTemplate& menu, int ownerId) override {
    shown.push_back({menu.id, ownerId});
    return choice;
  }
  struct Shown {
    int menuId;
    int ownerId;
    bool operator==(const Shown&) const = default;
  };
  int choice;
  std::vector<Shown> shown;
};

}  // namespace tavrix
