#include "app/ResultLog.h"

#include "engine/ResultCodes.h"
#include "framework/MainDialogTemplate.h"
#include "framework/Notification.h"

namespace tavrix {
namespace {

// Adds a line and selects it. A full list is emptied and `firstLine` becomes its first line, not
// selected.
void AddLogLine(DialogModel& dialog, const std::string& line, const std::string& firstLine) {
  const int index = dialog.AddString(kIdLogList, line);
  if (index < 0) {
    dialog.ResetContent(kIdLogList);
    dialog.AddString(kIdLogList, firstLine);
    return;
  }
  dialog.SetCurSel(kIdLogList, index);
}

}  // namespace

std::string ResultLine(const ResultBlock& block) {
  return block.name + " [" + ResultText(block.code, block.itunesErrorText) + "]";
}

void AddQueuedLine(DialogModel& dialog, const std::string& logName, const std::string& sourcePath) {
  AddLogLine(dialog, logName, sourcePath);
}

void AddResultLine(DialogModel& dialog, const std::string& line) {
  AddLogLine(dialog, line, line);
}

}  // namespace tavrix
