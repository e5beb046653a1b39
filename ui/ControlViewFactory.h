#pragma once
// One widget per control of a dialog model, of the kind the control is.
#include <memory>

#include "ui/ControlView.h"

namespace tavrix {

// The view of control `index` of `dialog`, its widget a child of `parent`, not yet drawn.
std::unique_ptr<ControlView> MakeControlView(DialogModel& dialog, std::size_t index, ControlHost& host,
                                             QWidget* parent);

}  // namespace tavrix
