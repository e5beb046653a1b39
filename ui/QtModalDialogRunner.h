#pragma once
// Runs the advanced and About dialogs modally, drawn from their templates like the main window.
#include "framework/ModalDialogRunner.h"

namespace tavrix {

class QtModalDialogRunner final : public ModalDialogRunner {
 public:
  int RunModal(CDialog& dialog) override;
};

}  // namespace tavrix
