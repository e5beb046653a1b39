// The panels of APE, FLAC, WV, OFR, TTA and WAV: one fixed entry in each of the disabled type and
// channel lists, and the compression lists.
#include <array>

#include "framework/MainDialogTemplate.h"
#include "panel/OptionPanel.h"

namespace tavrix {
namespace {

// The change handlers store the selected index of these lists, not the text, so the order is part
// of the saved setting: APE = 2 means "high". Inserting or moving an entry changes what stored
// numbers select.
constexpr const char* kApeLevels[] = {"fast", "normal", "high", "extra high", "insane"};
constexpr const char* kFlacLevels[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};
constexpr const char* kWavPackModes[] = {"fast", "high", "very high"};
constexpr const char* kOfrModes[] = {"fast", "normal",  "high",     "extra",
                                     "best", "highnew", "extranew", "bestnew"};
constexpr const char* kOfrSeeks[] = {"fast", "normal", "slow", "min"};

// A list together with the setting that holds its index. The pointer to member is what tells
// BuildFixedPanel whether the list exists; the items are not looked at when it is null.
struct RememberedList {
  ChoiceItems items;
  int PanelSettings::*selection = nullptr;  // nullptr: no such list
};

struct FixedPanel {
  OutputFormatId format;
  const char* channels;  // the one entry of 1006
  const char* mode;      // the one entry of 1004
  RememberedList primary;
  RememberedList secondary;
};

constexpr std::array<FixedPanel, 6> kFixedPanels{{
    {kFormatApe, "Auto", "VBR", {kApeLevels, &PanelSettings::APE}, {}},
    {kFormatFlac, "Auto", "VBR", {kFlacLevels, &PanelSettings::FLAC}, {}},
    {kFormatWv, "Auto", "VBR", {kWavPackModes, &PanelSettings::WV}, {}},
    {kFormatOfr, "Auto", "VBR", {kOfrModes, &PanelSettings::OFR}, {kOfrSeeks, &PanelSettings::OFRSEEK}},
    {kFormatTta, "Auto", "VBR", {}, {}},
    {kFormatWav, "Auto", "CBR", {}, {}},
}};

}  // namespace

// Finds the row by format id and fills the controls from it. An id without a row leaves every
// control as it was.
void OptionPanel::BuildFixedPanel(int formatId) {
  for (const FixedPanel& panel : kFixedPanels) {
    if (panel.format != formatId) continue;
    const char* const channels[] = {panel.channels};
    const char* const mode[] = {panel.mode};
    FillChoiceListFirst(dialog_, kIdChannelsCombo, channels);
    FillChoiceListFirst(dialog_, kIdModeCombo, mode);
    // TTA and WAV have neither list and only OFR has the second, so for the others the matching
    // combo is not touched here.
    if (panel.primary.selection)
      FillChoiceList(dialog_, kIdPrimaryCombo, panel.primary.items, settings_.*panel.primary.selection);
    if (panel.secondary.selection)
      FillChoiceList(dialog_, kIdSecondaryCombo, panel.secondary.items, settings_.*panel.secondary.selection);
    return;
  }
}

// This and the five builders below take no arguments so that their addresses fit
// OptionPanel::Builder, which Rebuild calls through; the format id is therefore fixed inside each.
void OptionPanel::BuildApePanel() {
  BuildFixedPanel(kFormatApe);
}
void OptionPanel::BuildFlacPanel() {
  BuildFixedPanel(kFormatFlac);
}
void OptionPanel::BuildWvPanel() {
  BuildFixedPanel(kFormatWv);
}
void OptionPanel::BuildOfrPanel() {
  BuildFixedPanel(kFormatOfr);
}
void OptionPanel::BuildTtaPanel() {
  BuildFixedPanel(kFormatTta);
}
void OptionPanel::BuildWavPanel() {
  BuildFixedPanel(kFormatWav);
}

}  // namespace tavrix
