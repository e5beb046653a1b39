#pragma once
// Widgets of the buttons: the push button as a QPushButton, the check box as a QCheckBox, the
// up-down control as a pair of arrow buttons.
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <array>

#include "ui/ControlView.h"

namespace tavrix {

class ButtonView final : public ControlView {
 public:
  ButtonView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent);

 protected:
  void RedrawContent(DialogChange change, int index) override;

 private:
  QPushButton* button_;
};

class CheckBoxView final : public ControlView {
 public:
  CheckBoxView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent);

 protected:
  void RedrawContent(DialogChange change, int index) override;

 private:
  QCheckBox* box_;
};

class UpDownView final : public ControlView {
 public:
  UpDownView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent);

 protected:
  void RedrawContent(DialogChange, int) override {}
  // The two halves follow the control's size wherever the window places it.
  bool FilterEvent(QObject* watched, QEvent* event) override;

 private:
  void PlaceHalves();

  std::array<QToolButton*, 2> halves_{};  // owned by the widget
};

}  // namespace tavrix
