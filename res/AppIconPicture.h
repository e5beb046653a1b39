#pragma once
// Icon 128, the main window's own icon: a white note over a red sound wave on a navy tile. Drawn
// like the tray pictures (res/TrayPictures.h), with their colour keys.
#include <string_view>

#include "res/TrayPictures.h"

namespace tavrix {

inline constexpr std::string_view kAppIconRows[kTrayPictureSize] = {
    "..NNNNNNNNNNNN..",  //
    ".NNNNNNNNNWWNNN.",  //
    "NNNNNNNNNWWWWNNN",  //
    "NNNNNNNNNWNNWWNN",  //
    "NNNNNNNNNWNNNWNN",  //
    "NNNNNNNNNWNNNNNN",  //
    "NNNNNNNNNWNNNNNN",  //
    "NNNNNNNNNWNNNNNN",  //
    "NNNNNNWWWWNNNNNN",  //
    "NNNNNWWWWWNNNNNN",  //
    "NNNNNWWWWNNNNNNN",  //
    "NNNNNNWWNNNNNNNN",  //
    "NRNNNNNNNNNNNNRN",  //
    "RNRNNRNNRNNRNRNR",  //
    ".NNRRNRRNRRNRNN.",  //
    "..NNNNNNNNNNNN..",  //
};
static_assert(PictureRowsFit(kAppIconRows));

}  // namespace tavrix
