#pragma once
// The About box leaves its left part to the program's icon, as such boxes on the original
// platform show it: the logo, in its template place (11, 17; 20 by 20 units).
#include "ui/DialogView.h"

namespace tavrix {

// Adds the logo to `view` when it shows the About dialog's template; otherwise does nothing.
void AddAboutBoxIcon(DialogView& view);

}  // namespace tavrix
