#include "ui/ButtonControlViews.h"

#include <QToolButton>
#include <QVBoxLayout>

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

constexpr Arrow kArrows[] = {{Qt::UpArrow, 1}, {Qt::DownArrow, -1}};

}  // namespace

UpDownView::UpDownView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent)
    : ControlView(dialog, index, host, new QWidget(parent)) {
  // The two halves follow the control's size wherever the window places it.
  auto* halves = new QVBoxLayout(widget());
  halves->setContentsMargins(0, 0, 0, 0);
  halves->setSpacing(0);
  for (const Arrow& arrow : kArrows) {
    auto* button = new QToolButton(widget());
    button->setArrowType(arrow.type);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    halves->addWidget(button);
    const int steps = arrow.steps;
    QObject::connect(button, &QToolButton::clicked, button, [this, steps] {
      User([this, steps](DialogModel& model) { model.UserSpin(id(), steps); });
    });
  }
}

}  // namespace tavrix
