#pragma once
// Before Qt starts: without a display the window cannot open, and Qt would abort with its own
// words. Say so in ours, with the headless way to convert.
#include <string>

namespace tavrix {

// The text to print and exit 1 with when no display is there (no DISPLAY, no WAYLAND_DISPLAY and
// no QT_QPA_PLATFORM chosen); empty when the window can try to open.
std::string NoDisplayText();

}  // namespace tavrix
