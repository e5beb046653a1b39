// Where the main window's notifications reach the option panel, and the general option
// handlers.
#include <array>

#include "framework/MainDialogTemplate.h"
#include "panel/OptionPanel.h"
#include "panel/PanelChangeHandlers.h"

namespace tavrix {
namespace {

struct GeneralCommand {
  int id;
  int code;
  void (OptionPanel::*handle)();
};

constexpr std::array<GeneralCommand, 5> kGeneralCommands{{
    {kIdFormatCombo, kCbnSelChange, &OptionPanel::SwitchOutputPanel},
    {kIdUseSourceFolderCheck, kBnClicked, &OptionPanel::ApplySourceFolderCheck},
    {kIdReplayGainCombo, kCbnSelChange, &OptionPanel::ApplyReplayGainChoice},
    {kIdPriorityCombo, kCbnSelChange, &OptionPanel::OnPriorityChange},
    {kIdValueEdit, kEnKillFocus, &OptionPanel::OnValueBoxFocusLost},
}};

}  // namespace

bool OptionPanel::OnCommand(int id, int code) {
  for (const GeneralCommand& command : kGeneralCommands) {
    if (command.id == id && command.code == code) {
      (this->*command.handle)();
      return true;
    }
  }
  if (!IsPanelChange(id, code)) return false;
  HandlePanelChange(*this, id, code);
  return true;
}

void OptionPanel::ApplySourceFolderCheck() {
  dialog_.EnableWindow(kIdOutputFolderEdit, dialog_.GetCheck(kIdUseSourceFolderCheck) == 0);
}

void OptionPanel::ApplyReplayGainChoice() {
  dialog_.EnableWindow(kIdGainEdit, dialog_.GetCurSel(kIdReplayGainCombo) != 0);
}

void OptionPanel::OnPriorityChange() {
  const int index = dialog_.GetCurSel(kIdPriorityCombo);
  settings_.Priority = index;
  members_.priorityIndex = index;
  priority_.PriorityChanged(index);
}

void OptionPanel::OnValueBoxFocusLost() {
  if (!fullExchange_()) dialog_.SetFocus(kIdValueEdit);
}

}  // namespace tavrix
