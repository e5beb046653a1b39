#include "panel/PanelSettings.h"

#include <array>

namespace tavrix {
namespace {

constexpr std::array<std::string PanelSettings::*, 5> kWmaRateTexts{
    &PanelSettings::WMA8SR, &PanelSettings::WMASTDSR, &PanelSettings::WMAPROSR, &PanelSettings::WMASPSR,
    &PanelSettings::WMALSLSR};

}  // namespace

std::string* WmaRateText(PanelSettings& settings, int codec) {
  if (codec < 0 || codec >= static_cast<int>(kWmaRateTexts.size())) return nullptr;
  return &(settings.*kWmaRateTexts[codec]);
}

void StorePanelText(std::string& store, std::string_view text) {
  store.assign(text.substr(0, kPanelTextSize - 1));
}

}  // namespace tavrix
