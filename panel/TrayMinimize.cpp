#include "panel/TrayMinimize.h"

namespace tavrix {

bool OnMinimizeCommand(unsigned command, WindowStatePort& window, int MINTRAY) {
  if (command != kScMinimize) return false;
  window.Minimize();
  if (MINTRAY != 0) window.Hide();
  return true;
}

}  // namespace tavrix
