#pragma once
// Widgets of the list controls: the list box as a QListWidget, the drop-down list as a QComboBox.
#include <QComboBox>
#include <QListWidget>

#include "ui/ControlView.h"

namespace tavrix {

class ListBoxView final : public ControlView {
 public:
  ListBoxView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent);

 protected:
  void RedrawContent(DialogChange change, int index) override;
  bool FilterEvent(QObject* watched, QEvent* event) override;

 private:
  QListWidget* list_;
};

class DropDownListView final : public ControlView {
 public:
  DropDownListView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent);

 protected:
  void RedrawContent(DialogChange change, int index) override;

 private:
  QComboBox* combo_;
};

}  // namespace tavrix
