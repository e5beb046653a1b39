#include "ui/ControlViewFactory.h"

#include "ui/ButtonControlViews.h"
#include "ui/ListControlViews.h"
#include "ui/TextControlViews.h"

namespace tavrix {
namespace {

using Maker = std::unique_ptr<ControlView> (*)(DialogModel&, std::size_t, ControlHost&, QWidget*);

template <class View>
std::unique_ptr<ControlView> Make(DialogModel& dialog, std::size_t index, ControlHost& host,
                                  QWidget* parent) {
  return std::make_unique<View>(dialog, index, host, parent);
}

struct KindView {
  ControlKind kind;
  Maker make;
};

constexpr KindView kKindViews[] = {
    {ControlKind::ListBox, Make<ListBoxView>}, {ControlKind::DropDownList, Make<DropDownListView>},
    {ControlKind::Edit, Make<EditView>},       {ControlKind::CheckBox, Make<CheckBoxView>},
    {ControlKind::Button, Make<ButtonView>},   {ControlKind::UpDown, Make<UpDownView>},
    {ControlKind::Static, Make<StaticView>},   {ControlKind::GroupBox, Make<GroupBoxView>},
};

}  // namespace

std::unique_ptr<ControlView> MakeControlView(DialogModel& dialog, std::size_t index, ControlHost& host,
                                             QWidget* parent) {
  const ControlKind kind = dialog.Controls()[index].kind;
  for (const KindView& entry : kKindViews)
    if (entry.kind == kind) return entry.make(dialog, index, host, parent);
  return Make<StaticView>(dialog, index, host, parent);  // not reached: every kind has a row
}

}  // namespace tavrix
