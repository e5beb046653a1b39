#pragma once
// Widgets of the text controls: the edit as a QLineEdit, the static as a QLabel, the group box as
// a QGroupBox.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/ControlView.h"

namespace tavrix {

class EditView final : public ControlView {
 public:
  EditView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent);

 protected:
  void RedrawContent(DialogChange change, int index) override;
  bool FilterEvent(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* edit_;
  int arrowSpin_ = kIdStatic;  // the up-down whose buddy this is, when the arrow keys move it
};

class StaticView final : public ControlView {
 public:
  StaticView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent);

 protected:
  void RedrawContent(DialogChange change, int index) override;

 private:
  QLabel* label_;
};

class GroupBoxView final : public ControlView {
 public:
  GroupBoxView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent);

 protected:
  void RedrawContent(DialogChange change, int index) override;

 private:
  QGroupBox* box_;
};

}  // namespace tavrix
