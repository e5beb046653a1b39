#include "tests/ui/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

namespace tavrix::test {
namespace {

// Mnemonic ampersands take no room.
QString Shown(QString text) {
  return text.replace("&&", "\x01").remove('&').replace('\x01', '&');
}

void Check(QStringList& cut, const QWidget& widget, const QString& text, int room) {
  const int width = widget.fontMetrics().horizontalAdvance(Shown(text));
  if (width > room)
    cut << QString("%1 \"%2\": %3 px in %4").arg(widget.metaObject()->className(), text).arg(width).arg(room);
}

int CheckBoxRoom(const QCheckBox& box) {
  QStyleOptionButton option;
  option.initFrom(&box);
  option.text = box.text();
  return box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box).width();
}

int ComboRoom(const QComboBox& combo) {
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = false;
  option.frame = combo.hasFrame();
  return combo.style()
      ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo)
      .width();
}

}  // namespace

QStringList TextsCut(const QWidget& window) {
  QStringList cut;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->isHidden() || widget->window() != &window) continue;
    if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
      Check(cut, *box, box->text(), CheckBoxRoom(*box));
    } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
      Check(cut, *button, button->text(),
            button->width() - 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin));
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      Check(cut, *label, label->text(), label->contentsRect().width());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
      Check(cut, *group, group->title(), group->width() - 16);
    } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
      const int room = ComboRoom(*combo);
      for (int i = 0; i < combo->count(); ++i) Check(cut, *combo, combo->itemText(i), room);
    }
  }
  // The title bar holds an icon and three buttons of about its own height each.
  const int buttons = 4 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  Check(cut, window, window.windowTitle(), window.width() - buttons);
  return cut;
}

}  // namespace tavrix::test
