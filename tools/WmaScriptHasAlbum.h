#pragma once
// Whether the Windows Media Encoder script takes the extra tag arguments (album, year, track,
// genre).
#include "engine/ToolSettings.h"

namespace tavrix {

// 1 when the script at settings.wmaScriptPath() contains "WM/Album", else 0 (also when it cannot
// be read). A bare script name that the current folder lacks is looked for beside the script
// host that settings.wmaScriptCommand() starts. Settled on the first call of the run and never
// re-examined.
int WmaScriptHasAlbum(const ToolSettings& settings);

// Forgets the settled answer, so that the next call reads the script again (tests).
void ForgetWmaScriptHasAlbum();

}  // namespace tavrix
