#include "ui/TextControlViews.h"

#include <qdrawutil.h>

#include <QKeyEvent>
#include <QPainter>

namespace tavrix {
namespace {

// A group box as the dialog template means it: a frame over the whole rectangle, its top edge
// through the middle of the title, which stands at the top left. (Qt's styles put the title
// above a frame that then starts a line lower, behind the first row of controls.)
class GroupFrame final : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // Etched, as the template's platform draws it (the styles' own group frame leaves room for
    // a title above it).
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true, 1, 0);
    if (title().isEmpty()) return;
    // The title's own background breaks the frame's top edge.
    const int inset = metrics.averageCharWidth();
    const QRect text(inset, 0, metrics.horizontalAdvance(title()) + inset / 2, metrics.height());
    painter.fillRect(text.adjusted(-inset / 4, 0, 0, 0), palette().window());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
  }
};

}  // namespace

EditView::EditView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent)
    : ControlView(dialog, index, host, new QLineEdit(parent)), edit_(static_cast<QLineEdit*>(widget())) {
  edit_->setReadOnly(control().readOnly());
  edit_->setContextMenuPolicy(Qt::NoContextMenu);
  for (const Control& c : dialog.Controls())
    if (c.kind == ControlKind::UpDown && c.buddy == id() && (c.styles & kStyleArrowKeys) != 0)
      arrowSpin_ = c.id;
  QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& text) {
    const std::string typed = text.toStdString();
    User([this, &typed](DialogModel& model) { model.UserSetText(id(), typed); });
  });
}

void EditView::RedrawContent(DialogChange change, int) {
  const Control& c = control();
  if (change == DialogChange::Text) {
    const QString text = QString::fromStdString(c.text);
    if (edit_->text() != text) edit_->setText(text);
  } else if (change == DialogChange::TextLimit) {
    edit_->setMaxLength(c.textLimit);
  }
}

bool EditView::FilterEvent(QObject* watched, QEvent* event) {
  if (watched != edit_ || event->type() != QEvent::KeyPress || arrowSpin_ == kIdStatic) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
  const int steps = key == Qt::Key_Up ? 1 : -1;
  const int spin = arrowSpin_;
  User([spin, steps](DialogModel& model) { model.UserSpin(spin, steps); });
  return true;
}

StaticView::StaticView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent)
    : ControlView(dialog, index, host, new QLabel(parent)), label_(static_cast<QLabel*>(widget())) {
  // A label belongs to the window's background: a right click on it is a click outside the controls.
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StaticView::RedrawContent(DialogChange change, int) {
  if (change == DialogChange::Text) label_->setText(QString::fromStdString(control().text));
}

GroupBoxView::GroupBoxView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent)
    : ControlView(dialog, index, host, new GroupFrame(parent)), box_(static_cast<QGroupBox*>(widget())) {
  box_->setAttribute(Qt::WA_TransparentForMouseEvents);
  box_->setFocusPolicy(Qt::NoFocus);
}

void GroupBoxView::RedrawContent(DialogChange change, int) {
  if (change == DialogChange::Text) box_->setTitle(QString::fromStdString(control().text));
}

}  // namespace tavrix
