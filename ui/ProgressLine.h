#pragma once
// The line below the log while files convert: the counts and the time left as text, and a bar.
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include "app/DropProgressPort.h"

namespace tavrix {

class ProgressLine final : public QWidget {
 public:
  explicit ProgressLine(QWidget* parent);

  // Redraws only what changed: the window's ticks call it several times a second.
  void Show(const DropProgressState& state);
  QString text() const { return text_->text(); }
  int permille() const { return bar_->value(); }

 private:
  QLabel* text_;
  QProgressBar* bar_;
};

}  // namespace tavrix
