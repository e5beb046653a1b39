#include "ui/ControlView.h"

#include <QEvent>
#include <QSignalBlocker>

namespace tavrix {

ControlView::ControlView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* widget)
    : dialog_(dialog), host_(host), index_(index), widget_(widget) {
  Place();
  // Dropped files are the window's, wherever they land.
  widget_->setAcceptDrops(false);
  widget_->installEventFilter(this);
}

void ControlView::Place() {
  widget_->setGeometry(host_.ControlGeometry(control()));
}

void ControlView::RedrawAll() {
  for (DialogChange change : {DialogChange::Visible, DialogChange::Enabled, DialogChange::ToolText,
                              DialogChange::Items, DialogChange::Selection, DialogChange::Text,
                              DialogChange::Check, DialogChange::TextLimit, DialogChange::Spin})
    Redraw(change, -1);
}

void ControlView::Redraw(DialogChange change, int index) {
  const QSignalBlocker blocker(widget_);
  switch (change) {
    case DialogChange::Visible:
      widget_->setVisible(control().visible);
      break;
    case DialogChange::Enabled:
      widget_->setEnabled(control().enabled);
      break;
    case DialogChange::ToolText:
    case DialogChange::ToolTipsActive:
      RedrawToolTip();
      break;
    default:
      RedrawContent(change, index);
      break;
  }
}

void ControlView::RedrawToolTip() {
  const Control& c = control();
  const bool shown = c.hasTool && dialog_.HasToolTip() && dialog_.ToolTipActive();
  widget_->setToolTip(shown ? QString::fromStdString(c.toolText) : QString());
}

void ControlView::User(const std::function<void(DialogModel&)>& action) {
  host_.Act([&] { action(dialog_); });
  for (DialogChange change : {DialogChange::Selection, DialogChange::Text, DialogChange::Check})
    Redraw(change, -1);
}

bool ControlView::FilterEvent(QObject*, QEvent*) {
  return false;
}

bool ControlView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget_ && event->type() == QEvent::FocusIn) {
    const int controlId = id();
    host_.Act([&] { dialog_.UserSetFocus(controlId); });
  }
  return FilterEvent(watched, event);
}

}  // namespace tavrix
