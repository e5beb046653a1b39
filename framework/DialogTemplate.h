#pragma once
// A dialog template as data: caption, font, size and the controls in creation order, so the
// model, the view and the tests all read one source.
#include <span>

#include "framework/ControlKind.h"

namespace tavrix {

inline constexpr int kIdStatic = -1;  // controls nobody addresses (labels, group boxes)

// Position and size in dialog units.
struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct ControlTemplate {
  int id = kIdStatic;
  ControlKind kind = ControlKind::Static;
  DialogRect rect;
  const char* text = "";               // caption or initial edit text (UTF-8)
  std::span<const char* const> items;  // initial list items, in order (lists are not sorted)
  bool hidden = false;                 // created invisible
  unsigned styles = kStyleNone;        // ControlStyle bits
};

// Window style bits of the dialog itself.
enum DialogStyle : unsigned {
  kDialogPopup = 1u << 0,
  kDialogVisible = 1u << 1,
  kDialogCaption = 1u << 2,
  kDialogSystemMenu = 1u << 3,
  kDialogMinimizeBox = 1u << 4,
  kDialogModalFrame = 1u << 5,
  kDialogAcceptFiles = 1u << 6,  // files may be dropped on it
  kDialogAppWindow = 1u << 7,    // has a task bar button
};

struct DialogTemplate {
  int id = 0;
  const char* caption = "";
  const char* fontName = "";
  int fontSize = 0;
  DialogRect rect;
  unsigned styles = 0;  // DialogStyle bits
  std::span<const ControlTemplate> controls;
};

}  // namespace tavrix
