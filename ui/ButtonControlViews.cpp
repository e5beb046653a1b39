#include "ui/ButtonControlViews.h"

#include <QEvent>

namespace tavrix {

ButtonView::ButtonView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent)
    : ControlView(dialog, index, host, new QPushButton(parent)),
      button_(static_cast<QPushButton*>(widget())) {
  // Enter is the dialog's, not the focused button's.
  button_->setAutoDefault(false);
  QObject::connect(button_, &QPushButton::clicked, button_,
                   [this] { User([this](DialogModel& model) { model.UserClick(id()); }); });
}

void ButtonView::RedrawContent(DialogChange change, int) {
  if (change == DialogChange::Text) button_->setText(QString::fromStdString(control().text));
}

CheckBoxView::CheckBoxView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent)
    : ControlView(dialog, index, host, new QCheckBox(parent)), box_(static_cast<QCheckBox*>(widget())) {
  QObject::connect(box_, &QCheckBox::clicked, box_,
                   [this] { User([this](DialogModel& model) { model.UserClick(id()); }); });
}

void CheckBoxView::RedrawContent(DialogChange change, int) {
  const Control& c = control();
  if (change == DialogChange::Text)
    box_->setText(QString::fromStdString(c.text));
  else if (change == DialogChange::Check)
    box_->setChecked(c.check != 0);
}

namespace {

struct Arrow {
  Qt::ArrowType type;
  int steps;
};

constexpr std::array<Arrow, 2> kArrows{{{Qt::UpArrow, 1}, {Qt::DownArrow, -1}}};

}  // namespace

UpDownView::UpDownView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent)
    : ControlView(dialog, index, host, new QWidget(parent)) {
  for (std::size_t i = 0; i < kArrows.size(); ++i) {
    auto* button = new QToolButton(widget());
    button->setArrowType(kArrows[i].type);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    const int steps = kArrows[i].steps;
    QObject::connect(button, &QToolButton::clicked, button, [this, steps] {
      User([this, steps](DialogModel& model) { model.UserSpin(id(), steps); });
    });
    halves_[i] = button;
  }
  PlaceHalves();
}

bool UpDownView::FilterEvent(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::Resize) PlaceHalves();
  return false;
}

void UpDownView::PlaceHalves() {
  const QSize size = widget()->size();
  const int half = size.height() / 2;
  halves_[0]->setGeometry(0, 0, size.width(), half);
  halves_[1]->setGeometry(0, half, size.width(), size.height() - half);
}

}  // namespace tavrix
