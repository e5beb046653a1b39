#include "ui/ListControlViews.h"

#include <QEvent>
#include <QMouseEvent>

namespace tavrix {
namespace {

QStringList ItemTexts(const Control& control) {
  QStringList texts;
  texts.reserve(static_cast<int>(control.items.size()));
  for (const std::string& item : control.items) texts.push_back(QString::fromStdString(item));
  return texts;
}

// An added item is appended; anything else redraws the whole list.
template <class Widget>
void RedrawItems(Widget* widget, const Control& control, int index) {
  const int count = static_cast<int>(control.items.size());
  if (index >= 0 && index == widget->count() && index == count - 1) {
    widget->addItem(QString::fromStdString(control.items[index]));
    return;
  }
  widget->clear();
  widget->addItems(ItemTexts(control));
}

}  // namespace

ListBoxView::ListBoxView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent)
    : ControlView(dialog, index, host, new QListWidget(parent)), list_(static_cast<QListWidget*>(widget())) {
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollBarPolicy((control().styles & kStyleVScroll) != 0 ? Qt::ScrollBarAsNeeded
                                                                            : Qt::ScrollBarAlwaysOff);
  list_->viewport()->installEventFilter(this);
  // The selection, not the current row: Qt makes a row current by itself when the list gets the
  // focus from the keyboard, which is no choice of the user's.
  QObject::connect(list_, &QListWidget::itemSelectionChanged, list_, [this] {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    const int row = list_->row(selected.front());
    User([this, row](DialogModel& model) { model.UserSelect(id(), row); });
  });
}

void ListBoxView::RedrawContent(DialogChange change, int index) {
  const Control& c = control();
  if (change == DialogChange::Items) RedrawItems(list_, c, index);
  if (change != DialogChange::Items && change != DialogChange::Selection) return;
  if (c.curSel < 0) {
    list_->setCurrentRow(-1);
    list_->clearSelection();
    return;
  }
  list_->setCurrentRow(c.curSel);
  list_->scrollToItem(list_->item(c.curSel));
}

bool ListBoxView::FilterEvent(QObject* watched, QEvent* event) {
  if (watched != list_->viewport()) return false;
  // The right button opens the list's own menu and leaves the selection alone.
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    host_.ControlRightButtonDown(id());
    return true;
  }
  return event->type() == QEvent::ContextMenu ||
         ((event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) &&
          static_cast<QMouseEvent*>(event)->button() == Qt::RightButton);
}

DropDownListView::DropDownListView(DialogModel& dialog, std::size_t index, ControlHost& host, QWidget* parent)
    : ControlView(dialog, index, host, new QComboBox(parent)), combo_(static_cast<QComboBox*>(widget())) {
  combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo_->setMinimumContentsLength(1);
  QObject::connect(combo_, &QComboBox::activated, combo_, [this](int item) {
    User([this, item](DialogModel& model) { model.UserSelect(id(), item); });
  });
}

void DropDownListView::RedrawContent(DialogChange change, int index) {
  if (change == DialogChange::Items) RedrawItems(combo_, control(), index);
  // A rebuilt combo box selects its first item by itself; the model's selection stands.
  if (change == DialogChange::Items || change == DialogChange::Selection)
    combo_->setCurrentIndex(control().curSel);
}

}  // namespace tavrix
