#include "panel/ChoiceList.h"

#include <array>

#include "framework/MainDialogTemplate.h"
#include "panel/PanelSettings.h"

namespace tavrix {
namespace {

constexpr std::array<const char*, 3> kModeNames{"VBR", "CBR", "ABR"};
constexpr std::array<const char*, 3> kChannelNames{"Auto", "Mono", "Stereo"};

template <std::size_t N>
int CodeOfText(const std::array<const char*, N>& names, const std::string& text) {
  for (std::size_t i = 0; i < N; ++i)
    if (text == names[i]) return static_cast<int>(i);
  return -1;
}

}  // namespace

void FillChoiceList(DialogModel& dialog, int id, ChoiceItems items, int& selection) {
  dialog.ResetContent(id);
  for (const char* item : items) dialog.AddString(id, item);
  if (selection < 0) return;
  const int count = static_cast<int>(items.size());
  if (selection >= count) selection = count - 1;
  dialog.SetCurSel(id, selection);
}

void FillChoiceListFirst(DialogModel& dialog, int id, ChoiceItems items) {
  int first = 0;
  FillChoiceList(dialog, id, items, first);
}

int ReadBitrateMode(const DialogModel& dialog) {
  return CodeOfText(kModeNames, dialog.GetWindowText(kIdModeCombo));
}

int ReadChannelMode(const DialogModel& dialog) {
  return CodeOfText(kChannelNames, dialog.GetWindowText(kIdChannelsCombo));
}

void SelectChannelMode(DialogModel& dialog, int& code, bool keepMissingCode) {
  // A code without a name finds nothing.
  const bool named = code >= 0 && code < static_cast<int>(kChannelNames.size());
  const int found = named ? dialog.FindString(kIdChannelsCombo, -1, kChannelNames[code]) : kCbErr;
  if (found != kCbErr) {
    dialog.SetCurSel(kIdChannelsCombo, found);
    return;
  }
  if (!keepMissingCode) code = 0;
  dialog.SetCurSel(kIdChannelsCombo, 0);
}

void SelectStoredText(DialogModel& dialog, int id, std::string& store) {
  const int found = dialog.FindString(id, -1, store);
  if (found != kCbErr) {
    dialog.SetCurSel(id, found);
    return;
  }
  // An empty list has no first text to take: the store keeps its own.
  if (dialog.SetCurSel(id, 0) != kCbErr) StorePanelText(store, dialog.GetLBText(id, 0));
}

}  // namespace tavrix
