#pragma once
// The kinds of controls a dialog holds, and the styles of theirs that change behaviour.

namespace tavrix {

enum class ControlKind {
  ListBox,
  DropDownList,  // combo box that only offers its items; its window text is the selected item
  Edit,
  CheckBox,
  Button,
  UpDown,
  Static,
  GroupBox,
};

// Style bits of a control (several per control).
enum ControlStyle : unsigned {
  kStyleNone = 0,
  kStyleReadOnly = 1u << 0,          // edit: the user cannot type
  kStyleAutoHScroll = 1u << 1,       // edit: scrolls instead of stopping at the right edge
  kStyleNotify = 1u << 2,            // list box: tells the parent about clicks
  kStyleNoIntegralHeight = 1u << 3,  // list box: exact height
  kStyleVScroll = 1u << 4,           // list box: vertical scroll bar
  kStyleClientEdge = 1u << 5,        // sunken client edge
  kStyleStaticEdge = 1u << 6,
  kStyleAutoCheck = 1u << 7,      // check box: a click toggles the check
  kStyleDefaultButton = 1u << 8,  // push button: pressed by Enter
  kStyleAutoBuddy = 1u << 9,      // up-down: its buddy is the control before it in the template
  kStyleSetBuddyInt = 1u << 10,   // up-down: writes its position into the buddy as an integer
  kStyleAlignRight = 1u << 11,    // up-down: sits at the right edge of its buddy
  kStyleArrowKeys = 1u << 12,     // up-down: the arrow keys move it
  kStyleNoThousands = 1u << 13,   // up-down: no thousands separator in the buddy's text
  kStyleTabStop = 1u << 14,
};

}  // namespace tavrix
