#pragma once
// Tells a view what changed in a dialog model so it can redraw that part.

namespace tavrix {

enum class DialogChange {
  Items,  // items reset or added (index: the added item, -1 for a reset)
  Selection,
  Text,
  Check,
  Visible,
  Enabled,
  TextLimit,
  Spin,            // range or position of an up-down control
  ToolText,        // a control's tooltip text or registration
  ToolTipsActive,  // the tooltip control was activated or deactivated (id 0)
  Focus,           // the focus moved (id: the control that has it now)
  Caption,         // the dialog's caption (id 0)
};

class DialogObserver {
 public:
  virtual ~DialogObserver() = default;
  virtual void DialogChanged(int id, DialogChange change, int index) = 0;
};

}  // namespace tavrix
