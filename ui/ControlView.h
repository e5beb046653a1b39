#pragma once
// The widget of one control of a dialog model: drawn from the model, redrawn when the model
// reports a change, and passing the user's changes back as the model's User* operations.
#include <QObject>
#include <QWidget>
#include <cstddef>
#include <functional>

#include "framework/DialogModel.h"
#include "ui/DialogUnits.h"

namespace tavrix {

// What a control's widget needs of the window it sits in.
class ControlHost {
 public:
  virtual ~ControlHost() = default;
  // Runs an action of the user on the dialog; afterwards the dialog may have ended.
  virtual void Act(const std::function<void()>& action) = 0;
  // The right button went down on the control (the event goes no further).
  virtual void ControlRightButtonDown(int id) = 0;
  // Where the control's widget sits in the window.
  virtual QRect ControlGeometry(const Control& control) const { return ControlPixels(control); }
};

class ControlView : public QObject {
 public:
  // `index` is the control's place in dialog.Controls(); `widget` is owned by its Qt parent.
  ControlView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* widget);

  const Control& control() const { return dialog_.Controls()[index_]; }
  int id() const { return control().id; }
  QWidget* widget() const { return widget_; }

  // Puts the widget where the host places the control.
  void Place();
  // Draws the whole control from the model.
  void RedrawAll();
  // Draws what the model reports changed. Signals are blocked meanwhile, so nothing drawn
  // comes back as the user's doing.
  void Redraw(DialogChange change, int index);

 protected:
  // The kind's own state (items, selection, text, check, limits); changes of other kinds are
  // ignored.
  virtual void RedrawContent(DialogChange change, int index) = 0;
  // Hands a user's action to the model, then redraws the control's state from the model, so an
  // action the model refused leaves nothing behind on the screen.
  void User(const std::function<void(DialogModel&)>& action);
  // Events of the widget (or its children) this kind handles; true when eaten.
  virtual bool FilterEvent(QObject* watched, QEvent* event);
  bool eventFilter(QObject* watched, QEvent* event) override;

  DialogModel& dialog_;
  ControlHost& host_;

 private:
  void RedrawToolTip();

  std::size_t index_;
  QWidget* widget_;
};

}  // namespace tavrix
