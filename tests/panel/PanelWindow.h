#pragma once
// A main window reduced to what the option panel needs: the template, the exchanged members, the
// panel settings and the panel, with the window's start-up steps that concern the panel.
#include <string>
#include <vector>

#include "framework/CDialog.h"
#include "framework/MainDialogTemplate.h"
#include "panel/MainDataExchange.h"
#include "panel/OptionPanel.h"
#include "panel/OutputFormatTable.h"

namespace tavrix::test {

struct MessagesHolder {
  RecordingMessageBox messages;
};

class PanelWindow : private MessagesHolder, public CDialog {
 public:
  explicit PanelWindow(PriorityPort& priority = NoPriorityFollowers())
      : CDialog(MainDialogTemplate(), MessagesHolder::messages),
        panel(model(), settings, members, priority, [this] { return UpdateData(true); }) {}

  // The window's start-up as far as the panel goes: tooltips registered (the panel's with empty
  // texts), the stored format selected, the panel built.
  void Open(int typeIndex) {
    DialogModel& m = model();
    m.CreateToolTip();
    UpdateData(false);
    m.SetRange32(kIdGainSpin, -12, 12);
    m.SetCurSel(kIdFormatCombo, typeIndex);
    m.SetCurSel(kIdPriorityCombo, settings.Priority);
    m.SetCurSel(kIdReplayGainCombo, 0);
    m.SetCheck(kIdUseSourceFolderCheck, 1);
    panel.ApplySourceFolderCheck();
    for (int id :
         {kIdPrimaryCombo, kIdSecondaryCombo, kIdEncoderCombo, kIdPassCombo, kIdValueEdit, kIdExtraCombo})
      m.AddTool(id, "");
    panel.SwitchOutputPanel();
    panel.ApplyReplayGainChoice();
  }
  // Opens on the list entry of a format id.
  void OpenFormat(int formatId) { Open(IndexOfFormat(formatId)); }

  static int IndexOfFormat(int formatId) {
    for (std::size_t i = 0; i < outputFormats.size(); ++i)
      if (outputFormats[i].id == formatId) return static_cast<int>(i);
    return -1;
  }

  // The user picks the entry of a list with this text; false when there is none or it is
  // hidden or disabled.
  bool Choose(int id, const std::string& text) {
    const int index = model().FindStringExact(id, -1, text);
    return index >= 0 && model().UserSelect(id, index);
  }
  bool ChooseFormat(int formatId) { return model().UserSelect(kIdFormatCombo, IndexOfFormat(formatId)); }

  std::vector<std::string> Items(int id) const { return model().Get(id).items; }
  std::string Shown(int id) const { return model().GetWindowText(id); }
  std::string Tip(int id) const { return model().Get(id).toolText; }
  bool Visible(int id) const { return model().IsWindowVisible(id); }
  bool Enabled(int id) const { return model().IsWindowEnabled(id); }
  std::vector<std::string>& Prompts() { return MessagesHolder::messages.texts; }

  PanelSettings settings;
  MainMembers members;
  OptionPanel panel;

 protected:
  void DoDataExchange(DataExchange& dx) override { ExchangeMainMembers(dx, model(), members); }
  void OnCommand(int id, int code) override {
    if (!panel.OnCommand(id, code)) CDialog::OnCommand(id, code);
  }
};

}  // namespace tavrix::test
