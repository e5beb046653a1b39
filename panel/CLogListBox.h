#pragma once
// The result log (list 1000) with its context menu 149, "Очистить", which empties it. A line
// whose job left details (why it failed, what it passed over) also offers "Подробности…".
#include <map>
#include <string>

#include "framework/DialogModel.h"
#include "framework/MainDialogTemplate.h"
#include "framework/PopupMenu.h"

namespace tavrix {

inline constexpr int kLogMenuId = 149;
inline constexpr int kLogClearCommand = 32772;
inline constexpr int kLogDetailsCommand = 32773;
inline constexpr const char* kLogDetailsCaption = "Подробности";
// Menu 149; with `withDetails` the same with "Подробности…" after "Очистить".
const PopupMenuTemplate& LogContextMenu(bool withDetails = false);

class CLogListBox final : public DialogObserver {
 public:
  explicit CLogListBox(DialogModel& dialog, int id = kIdLogList);
  ~CLogListBox() override;
  CLogListBox(const CLogListBox&) = delete;
  CLogListBox& operator=(const CLogListBox&) = delete;

  // The right button went down on the list: menu 149 at the cursor, owned by the list, and the
  // chosen command to OnCommand. The click goes no further, so the selection stays. Returns the
  // command chosen (0 for none); kLogDetailsCommand is the caller's to show (SelectedDetails).
  int OnRButtonDown(PopupMenuPort& menus);
  // A command sent to the list: "Очистить" removes every line. Returns false in every case, so
  // the default command handling continues.
  bool OnCommand(int command);

  // The details of the line just added (the last one); they go with the lines.
  void KeepDetailsOfLastLine(std::string text);
  // Something passed over, added to the details of the last line; with no line yet, to those of
  // the first line added.
  void AddNote(const std::string& text);
  // The details of the selected line, or nullptr.
  const std::string* SelectedDetails() const;

  void DialogChanged(int id, DialogChange change, int index) override;

 private:
  DialogModel& dialog_;
  int id_;
  std::map<int, std::string> details_;  // by line index
  std::string pending_;                 // notes for the next line
};

}  // namespace tavrix
