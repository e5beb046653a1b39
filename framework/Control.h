#pragma once
// The state of one control that the window logic reads and writes and a view draws.
#include <cstddef>
#include <string>
#include <vector>

#include "framework/DialogTemplate.h"

namespace tavrix {

// Lists hold at most this many items unless a test sets another capacity.
inline constexpr std::size_t kDefaultListCapacity = 32767;
// An edit's text limit when none was set (EM_LIMITTEXT 0).
inline constexpr int kDefaultTextLimit = 30000;

struct Control {
  int id = kIdStatic;
  ControlKind kind = ControlKind::Static;
  DialogRect rect;
  unsigned styles = kStyleNone;

  std::vector<std::string> items;  // list box and drop-down list
  int curSel = -1;                 // selected item, -1 for none
  std::size_t capacity = kDefaultListCapacity;

  std::string text;  // caption of buttons, check boxes and statics; text of edits
  int check = 0;     // check box: 0 clear, 1 checked
  bool visible = true;
  bool enabled = true;
  int textLimit = kDefaultTextLimit;  // edit: most characters the user may type

  // Up-down: range as set (low may exceed high: the range then runs backwards), position, buddy.
  int rangeLow = 100;
  int rangeHigh = 0;
  int pos = 0;
  int buddy = kIdStatic;

  // Tooltip of this control: registered with the dialog's tooltip control, and its text.
  bool hasTool = false;
  std::string toolText;

  bool readOnly() const { return (styles & kStyleReadOnly) != 0; }
  bool isList() const { return kind == ControlKind::ListBox || kind == ControlKind::DropDownList; }
};

}  // namespace tavrix
