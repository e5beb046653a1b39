#include "app/ResultLog.h"

#include "engine/ResultCodes.h"
#include "framework/MainDialogTemplate.h"
#include "framework/Notification.h"

namespace tavrix {

std::string ResultLine(const ResultBlock& block) {
  return block.name + " [" + ResultText(block.code, block.itunesErrorText) + "]";
}

void AddQueuedLine(DialogModel& dialog, const std::string& logName, const std::string& sourcePath) {
  const int index = dialog.AddString(kIdLogList, logName);
  if (index < 0) {
    dialog.ResetContent(kIdLogList);
    dialog.AddString(kIdLogList, sourcePath);
    return;
  }
  dialog.SetCurSel(kIdLogList, index);
}

void AddResultLine(DialogModel& dialog, const std::string& line) {
  int index = dialog.AddString(kIdLogList, line);
  if (index < 0) {
    dialog.ResetContent(kIdLogList);
    dialog.AddString(kIdLogList, line);
    return;
  }
  dialog.SetCurSel(kIdLogList, index);
}

}  // namespace tavrix
