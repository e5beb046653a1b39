#include "ui/ProgressLine.h"

#include <QHBoxLayout>

namespace tavrix {

ProgressLine::ProgressLine(QWidget* parent)
    : QWidget(parent), text_(new QLabel(this)), bar_(new QProgressBar(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  text_->setTextFormat(Qt::PlainText);
  // Part of the window's background: a right click on it opens the window's menu.
  text_->setAttribute(Qt::WA_TransparentForMouseEvents);
  bar_->setRange(0, 1000);
  bar_->setTextVisible(false);
  bar_->setAttribute(Qt::WA_TransparentForMouseEvents);
  bar_->hide();
  layout->addWidget(text_, 3);
  layout->addWidget(bar_, 1);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAcceptDrops(false);
}

void ProgressLine::Show(const DropProgressState& state) {
  const QString text = QString::fromStdString(DropProgressText(state));
  if (text != text_->text()) text_->setText(text);
  const int permille = DropProgressPermille(state);
  if (permille != bar_->value()) bar_->setValue(permille);
  bar_->setVisible(state.total > 0);
}

}  // namespace tavrix
