#include "ui/AboutBoxIcon.h"

#include <QLabel>
#include <QPixmap>

#include "panel/AboutDialog.h"
#include "panel/TrayResources.h"
#include "ui/TrayIconPicture.h"

namespace tavrix {
namespace {

constexpr DialogRect kIconRect{11, 17, 20, 20};

}  // namespace

void AddAboutBoxIcon(DialogView& view) {
  if (view.dialog().model().Template().id != kAboutDialogTemplateId) return;
  const auto picture = BuiltInTrayPictures().LoadIcon(kIdleIconId);
  if (!picture) return;
  const QRect place = ToPixels(kIconRect, view.baseUnits());
  auto* icon = new QLabel(&view);  // owned by the view
  icon->setObjectName("aboutIcon");
  icon->setGeometry(place);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(QPixmap::fromImage(ToQImage(*picture)).scaled(place.size(), Qt::KeepAspectRatio));
}

}  // namespace tavrix
