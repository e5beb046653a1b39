#pragma once
// Runs a dialog modally: shows it, lets the user work in it and returns when it has ended.
#include <functional>

namespace tavrix {

class CDialog;

class ModalDialogRunner {
 public:
  virtual ~ModalDialogRunner() = default;
  // Calls dialog.InitDialog(), then hands the user's actions to the dialog's model until
  // dialog.EndDialog() is called (closing the window counts as kIdCancel). Returns the result.
  virtual int RunModal(CDialog& dialog) = 0;
};

// Plays a scripted user: after InitDialog the script acts on the dialog (types, clicks OK...).
// A dialog still open afterwards is cancelled, as if its close box had been pressed.
class ScriptedModalRunner final : public ModalDialogRunner {
 public:
  using Script = std::function<void(CDialog& dialog)>;
  explicit ScriptedModalRunner(Script script = {}) : script_(std::move(script)) {}
  int RunModal(CDialog& dialog) override;
  int runs = 0;

 private:
  Script script_;
};

}  // namespace tavrix
