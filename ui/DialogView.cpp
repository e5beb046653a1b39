#include "ui/DialogView.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

#include "ui/ControlViewFactory.h"
#include "ui/DialogUnits.h"
#include "ui/TextRoom.h"

namespace tavrix {
namespace {

struct DialogKey {
  int key;
  int command;
};

constexpr DialogKey kDialogKeys[] = {
    {Qt::Key_Return, kIdOk},
    {Qt::Key_Enter, kIdOk},
    {Qt::Key_Escape, kIdCancel},
};

}  // namespace

DialogView::DialogView(CDialog& dialog, QWidget* parent) : QWidget(parent, Qt::Window), dialog_(dialog) {
  DialogModel& model = dialog_.model();
  const DialogTemplate& tmpl = model.Template();
  setFont(DialogFont(tmpl));
  units_ = FontBaseUnits(font());
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  setWindowTitle(QString::fromStdString(model.Caption()));
  for (std::size_t i = 0; i < model.Controls().size(); ++i)
    controls_.push_back(MakeControlView(model, i, *this, this));
  for (const auto& control : controls_) control->RedrawAll();
  model.AddObserver(this);
  FitTexts();
}

QRect DialogView::ControlGeometry(const Control& control) const {
  return ControlPixels(control, units_);
}

QSize DialogView::LaidOutSize() const {
  return DialogPixelSize(dialog_.model().Template(), units_);
}

void DialogView::FitTexts(const std::map<int, QStringList>& more) {
  // A few rounds: rounding to whole pixels can leave a text a pixel short after the first.
  for (int round = 0; round < 4; ++round) {
    PlaceControls();
    double factor = 1;
    for (const auto& control : controls_) {
      control->widget()->ensurePolished();
      const auto texts = more.find(control->id());
      factor = std::max(factor,
                        WidthFactorToFit(*control->widget(), texts == more.end() || control->id() == kIdStatic
                                                                 ? QStringList()
                                                                 : texts->second));
    }
    if (factor <= 1) break;
    // In eighths of a pixel, rounded up, so the next round does not fall short again.
    units_.x = std::ceil(units_.x * factor * 8) / 8;
  }
  setFixedSize(LaidOutSize());
}

void DialogView::PlaceControls() {
  for (const auto& control : controls_) control->Place();
}

DialogView::~DialogView() {
  dialog_.model().RemoveObserver(this);
}

QWidget* DialogView::ControlWidget(int id) const {
  if (id == kIdStatic) return nullptr;
  for (const auto& control : controls_)
    if (control->id() == id) return control->widget();
  return nullptr;
}

void DialogView::DialogChanged(int id, DialogChange change, int index) {
  switch (change) {
    case DialogChange::Caption:
      setWindowTitle(QString::fromStdString(dialog_.model().Caption()));
      return;
    case DialogChange::ToolTipsActive:
      for (const auto& control : controls_) control->Redraw(change, index);
      return;
    case DialogChange::Focus:
      if (QWidget* widget = ControlWidget(id); widget != nullptr && !widget->hasFocus()) widget->setFocus();
      return;
    default:
      break;
  }
  if (id == kIdStatic) return;
  for (const auto& control : controls_)
    if (control->id() == id) control->Redraw(change, index);
}

void DialogView::Act(const std::function<void()>& action) {
  action();
  CheckEnded();
}

void DialogView::ControlRightButtonDown(int id) {
  Act([&] { OnRightButtonDown(id); });
}

void DialogView::CheckEnded() {
  if (dialog_.Ended() && loop_ != nullptr) loop_->quit();
}

int DialogView::Exec() {
  if (!dialog_.Ended()) {
    show();
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
  }
  hide();
  return dialog_.Result();
}

void DialogView::OnCloseBox() {
  dialog_.model().UserCommand(kIdCancel);
}

bool DialogView::OnKey(int key) {
  for (const DialogKey& entry : kDialogKeys) {
    if (entry.key != key) continue;
    dialog_.model().UserCommand(entry.command);
    return true;
  }
  return false;
}

void DialogView::keyPressEvent(QKeyEvent* event) {
  bool taken = false;
  Act([&] { taken = OnKey(event->key()); });
  if (!taken) QWidget::keyPressEvent(event);
}

void DialogView::closeEvent(QCloseEvent* event) {
  // The window goes only when the dialog has ended; Exec hides it then.
  event->ignore();
  Act([this] { OnCloseBox(); });
}

void DialogView::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() != QContextMenuEvent::Mouse || childAt(event->pos()) != nullptr) {
    event->ignore();
    return;
  }
  Act([this] { OnWindowMenu(); });
}

}  // namespace tavrix
