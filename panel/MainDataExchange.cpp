/*
 * Moves values between the main window's controls and MainMembers through a DataExchange, and
 * checks the two numbers that have limits. The controls are all named first, then each value is
 * exchanged, with the gain checked straight after its text. The value box's limits are not
 * constants: they come from its up-down control at the time of the call, and the check is skipped
 * while the box is hidden.
 */
#include "panel/MainDataExchange.h"

#include "framework/MainDialogTemplate.h"

namespace tavrix {
namespace {

// Every control object the window attaches, in template order.
constexpr int kAttachedControls[] = {
    kIdLogList,           kIdFormatCombo,     kIdModeCombo,      kIdChannelsCombo,    kIdPrimaryCombo,
    kIdValueEdit,         kIdValueSpin,       kIdSecondaryCombo, kIdOutputFolderEdit, kIdUseSourceFolderCheck,
    kIdDeleteSourceCheck, kIdRecurseCheck,    kIdOptionCheck,    kIdExtraCombo,       kIdPassCombo,
    kIdEncoderCombo,      kIdReplayGainCombo, kIdGainEdit,       kIdGainSpin,         kIdPriorityCombo,
};

}  // namespace

void ExchangeMainMembers(DataExchange& dx, const DialogModel& dialog, MainMembers& m) {
  for (int id : kAttachedControls) dx.Control(id);

  dx.CBIndex(kIdChannelsCombo, m.channelsIndex);
  dx.Text(kIdOutputFolderEdit, m.outputFolder);
  dx.CBIndex(kIdFormatCombo, m.formatIndex);
  dx.CBIndex(kIdModeCombo, m.modeIndex);
  dx.Check(kIdUseSourceFolderCheck, m.useSourceFolder);
  dx.Check(kIdDeleteSourceCheck, m.deleteSource);
  dx.CBIndex(kIdPriorityCombo, m.priorityIndex);
  dx.CBIndex(kIdReplayGainCombo, m.replayGainIndex);
  dx.Text(kIdGainEdit, m.gainDb);
  // Tests the member that the line above has just exchanged, so the two belong together in this
  // order.
  dx.MinMaxInt(m.gainDb, kGainMin, kGainMax);
  dx.Check(kIdRecurseCheck, m.recurse);
  dx.CBIndex(kIdPrimaryCombo, m.primaryIndex);
  dx.CBIndex(kIdSecondaryCombo, m.secondaryIndex);
  dx.CBIndex(kIdEncoderCombo, m.encoderIndex);
  dx.CBIndex(kIdPassCombo, m.passIndex);
  dx.Text(kIdValueEdit, m.valueNumber);
  dx.Check(kIdOptionCheck, m.optionChecked);
  dx.CBIndex(kIdExtraCombo, m.extraIndex);

  // The value box is checked last; naming it again puts the focus there when the check fails.
  if (dialog.IsWindowVisible(kIdValueEdit)) {
    // The range is read afresh because SetValueBox changes it from panel to panel.
    int low = 0;
    int high = 0;
    dialog.GetRange32(kIdValueSpin, low, high);
    dx.Control(kIdValueEdit);
    dx.MinMaxInt(m.valueNumber, low, high);
  }
}

}  // namespace tavrix
