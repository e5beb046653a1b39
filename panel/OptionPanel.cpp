/*
 * Supplies the steps that the panel builders share and the dispatch that runs a builder. The
 * selected entry of the format list decides which one Rebuild calls. The helpers change controls
 * through the dialog model and take remembered choices from the settings.
 */
#include "panel/OptionPanel.h"

#include <array>

#include "framework/MainDialogTemplate.h"
#include "panel/OutputFormatTable.h"

namespace tavrix {
namespace {

struct PanelControlId {
  PanelControl bit;
  int id;
};

constexpr std::array<PanelControlId, 7> kPanelControlIds{{
    {kPanelPrimary, kIdPrimaryCombo},
    {kPanelSecondary, kIdSecondaryCombo},
    {kPanelEncoder, kIdEncoderCombo},
    {kPanelValue, kIdValueEdit},
    {kPanelExtra, kIdExtraCombo},
    {kPanelSpin, kIdValueSpin},
    {kPanelOption, kIdOptionCheck},
}};

}  // namespace

int OptionPanel::CurrentFormat() const {
  return FormatIdFromIndex(dialog_.GetCurSel(kIdFormatCombo));
}

void OptionPanel::Rebuild() {
  // BuilderFor gives null for an id outside the format list, and then nothing is rebuilt.
  if (Builder builder = BuilderFor(CurrentFormat())) (this->*builder)();
}

void OptionPanel::ShowControls(unsigned controls, bool show) {
  for (const PanelControlId& c : kPanelControlIds)
    if ((controls & c.bit) != 0) dialog_.ShowWindow(c.id, show);
}

void OptionPanel::FixPass(int item) {
  dialog_.SetCurSel(kIdPassCombo, item);
  dialog_.EnableWindow(kIdPassCombo, false);
}

void OptionPanel::FreePass() {
  dialog_.SetCurSel(kIdPassCombo, settings_.WMA2P);
  dialog_.EnableWindow(kIdPassCombo, true);
}

// The limit and range are set before the position, so that the new number is written under the new
// panel's bounds.
void OptionPanel::SetValueBox(int low, int high, int position, int textLimit) {
  dialog_.LimitText(kIdValueEdit, textLimit);
  dialog_.SetRange32(kIdValueSpin, low, high);
  // Rewrites the box's text, which the text-change handler stores again.
  dialog_.SetPos(kIdValueSpin, position);
}

void OptionPanel::SelectChannelMode(int& code) {
  // WMAPR 3 is WMSP9; the setting counts only while WMA is the selected format.
  const bool speechCodec = CurrentFormat() == kFormatWma && settings_.WMAPR == 3;
  tavrix::SelectChannelMode(dialog_, code, speechCodec);
}

}  // namespace tavrix
