#include "ui/TextRoom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace tavrix {
namespace {

// A group box title sits inside the frame, indented from its edge.
constexpr int kGroupTitleIndent = 16;

// Mnemonic ampersands take no room.
QString Shown(QString text) {
  return text.replace("&&", QChar(1)).remove('&').replace(QChar(1), '&');
}

QStringList OwnTexts(const QWidget& widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return {button->text()};
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return {label->text()};
  if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) return {group->title()};
  QStringList items;
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

}  // namespace

int TextRoom(const QWidget& widget) {
  if (const auto* box = qobject_cast<const QCheckBox*>(&widget)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
  }
  if (const auto* button = qobject_cast<const QPushButton*>(&widget))
    return button->width() - 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->contentsRect().width();
  if (qobject_cast<const QGroupBox*>(&widget) != nullptr) return widget.width() - kGroupTitleIndent;
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.frame = combo->hasFrame();
    return combo->style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
        .width();
  }
  return -1;
}

double WidthFactorToFit(const QWidget& widget, const QStringList& moreTexts) {
  const int room = TextRoom(widget);
  if (room < 0 || widget.width() <= 0) return 1;
  int needed = 0;
  for (const QString& text : OwnTexts(widget) + moreTexts)
    needed = std::max(needed, widget.fontMetrics().horizontalAdvance(Shown(text)));
  if (needed <= room) return 1;
  const int fixed = widget.width() - room;
  return static_cast<double>(needed + fixed) / widget.width();
}

}  // namespace tavrix
