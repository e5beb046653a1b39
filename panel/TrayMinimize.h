#pragma once
// Minimising the main window: with MINTRAY it lives in the notification area only.
#include "panel/WindowStatePort.h"

namespace tavrix {

inline constexpr unsigned kScMinimize = 0xF020;
inline constexpr unsigned kScRestore = 0xF120;

// A system command of the main window. SC_MINIMIZE (exactly) minimises the window and then, when
// MINTRAY is nonzero, hides it; true when the command was that one.
bool OnMinimizeCommand(unsigned command, WindowStatePort& window, int MINTRAY);

}  // namespace tavrix
