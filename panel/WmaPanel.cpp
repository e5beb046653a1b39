// The WMA panel. Its lists change with codec, mode, channels and sample rate together, so the
// mode, the sample rates and the choice of 1047 are remembered as texts and matched against
// each new list.
#include <array>

#include "framework/MainDialogTemplate.h"
#include "panel/LeadingNumber.h"
#include "panel/OptionPanel.h"
#include "panel/WmaPanelLists.h"

namespace tavrix {
namespace {

constexpr const char* kModes[] = {"VBR", "CBR", "ABR"};
constexpr const char* kCbrOnly[] = {"CBR"};
constexpr const char* kVbrOnly[] = {"VBR"};
constexpr const char* kMonoStereo[] = {"Mono", "Stereo"};
constexpr const char* kStereoOnly[] = {"Stereo"};
constexpr const char* kMonoOnly[] = {"Mono"};

constexpr const char* kBitrateTip = "Битрейт (Kbps)";
constexpr const char* kQualityTip = "Качество";
constexpr const char* kAverageBitrateTip = "Средний битрейт (Kbps)";

void FillUnselected(DialogModel& dialog, int id, ChoiceItems items) {
  int none = -1;
  FillChoiceList(dialog, id, items, none);
}

// Fills 1047 from the row of the remembered rate (read after it was positioned); a rate without
// a row leaves the items as they are.
void FillByRate(DialogModel& dialog, PanelSettings& settings, WmaRateRows rows) {
  const std::string* rate = WmaRateText(settings, settings.WMAPR);
  if (!rate) return;
  if (const WmaRateRow* row = FindWmaRateRow(rows, LeadingNumber(*rate)))
    FillUnselected(dialog, kIdPrimaryCombo, row->items);
}

}  // namespace

void OptionPanel::BuildWmaPanel() {
  static constexpr std::array<Builder, 5> kCodecBuilders{
      &OptionPanel::BuildWma8Panel, &OptionPanel::BuildWma9StdPanel, &OptionPanel::BuildWma9ProPanel,
      &OptionPanel::BuildWmsp9Panel, &OptionPanel::BuildWma9LslPanel};

  FillChoiceList(dialog_, kIdEncoderCombo, kWmaCodecs, settings_.WMAPR);
  const int codec = settings_.WMAPR;
  if (codec >= 0 && codec < static_cast<int>(kCodecBuilders.size())) (this->*kCodecBuilders[codec])();
  FinishWmaPanel();
}

void OptionPanel::FillWmaChannels(ChoiceItems items) {
  FillUnselected(dialog_, kIdChannelsCombo, items);
  SelectChannelMode(settings_.WMACH);
}

void OptionPanel::FillWmaModes(ChoiceItems items) {
  FillUnselected(dialog_, kIdModeCombo, items);
  SelectStoredText(dialog_, kIdModeCombo, settings_.WMATP);
}

void OptionPanel::FillWmaRates(ChoiceItems items) {
  FillUnselected(dialog_, kIdSecondaryCombo, items);
  if (std::string* rate = WmaRateText(settings_, settings_.WMAPR))
    SelectStoredText(dialog_, kIdSecondaryCombo, *rate);
}

void OptionPanel::FillWmaCbrBitrates(bool wma9Standard) {
  const bool mono = ReadChannelMode(dialog_) == kChannelsMono;
  FillWmaRates(mono ? kWmaMonoRates : kWmaStereoRates);
  const WmaRateRows rows = wma9Standard ? (mono ? kWma9StdMonoBitrates : kWma9StdStereoBitrates)
                                        : (mono ? kWma8MonoBitrates : kWma8StereoBitrates);
  FillByRate(dialog_, settings_, rows);
}

void OptionPanel::FinishWmaPanel() {
  SelectStoredText(dialog_, kIdPrimaryCombo, settings_.WMABR);
}

void OptionPanel::BuildWma8Panel() {
  SetTip(kIdPrimaryCombo, kBitrateTip);
  FixPass(0);
  dialog_.EnableWindow(kIdModeCombo, false);
  dialog_.EnableWindow(kIdChannelsCombo, true);
  ShowControls(kPanelOption, false);
  FillWmaChannels(kMonoStereo);
  FillWmaModes(kCbrOnly);
  FillWmaCbrBitrates(false);
}

void OptionPanel::BuildWma9StdPanel() {
  dialog_.EnableWindow(kIdModeCombo, true);
  ShowControls(kPanelOption, false);
  // The mode is compared before it is positioned: any other text leaves the lists alone.
  const std::string& mode = settings_.WMATP;
  if (mode == "CBR") {
    SetTip(kIdPrimaryCombo, kBitrateTip);
    dialog_.EnableWindow(kIdChannelsCombo, true);
    FreePass();
    FillWmaChannels(kMonoStereo);
    FillWmaModes(kModes);
    FillWmaCbrBitrates(true);
  } else if (mode == "VBR") {
    SetTip(kIdPrimaryCombo, kQualityTip);
    FixPass(0);
    dialog_.EnableWindow(kIdChannelsCombo, false);
    FillWmaChannels(kStereoOnly);
    FillWmaModes(kModes);
    FillWmaRates(kWmaStandardRates);
    FillByRate(dialog_, settings_, kWma9StdQualities);
  } else if (mode == "ABR") {
    SetTip(kIdPrimaryCombo, kAverageBitrateTip);
    FixPass(1);
    dialog_.EnableWindow(kIdChannelsCombo, false);
    FillWmaChannels(kStereoOnly);
    FillWmaModes(kModes);
    FillWmaRates(kWmaStandardRates);
    FillByRate(dialog_, settings_, kWma9StdAverageBitrates);
  }
}

void OptionPanel::BuildWma9ProPanel() {
  dialog_.EnableWindow(kIdModeCombo, true);
  dialog_.EnableWindow(kIdChannelsCombo, false);
  ShowControls(kPanelOption, false);
  FillWmaChannels(kStereoOnly);
  // Positioning replaces an absent mode text with "VBR"; a text that only begins one of the
  // three ("cbr", "C") stays, matches none below and builds no lists.
  FillWmaModes(kModes);
  const std::string& mode = settings_.WMATP;
  if (mode == "CBR") {
    SetTip(kIdPrimaryCombo, kBitrateTip);
    FreePass();
    FillWmaRates(kWmaHighRates);
    FillUnselected(dialog_, kIdPrimaryCombo, kWma9ProBitrates);
  } else if (mode == "VBR") {
    SetTip(kIdPrimaryCombo, kQualityTip);
    FixPass(0);
    FillWmaRates(kWmaHighRates);
    FillByRate(dialog_, settings_, kWma9ProQualities);
  } else if (mode == "ABR") {
    SetTip(kIdPrimaryCombo, kAverageBitrateTip);
    FixPass(1);
    FillWmaRates(kWmaHighRates);
    FillUnselected(dialog_, kIdPrimaryCombo, kWma9ProBitrates);
  }
}

void OptionPanel::BuildWmsp9Panel() {
  SetTip(kIdPrimaryCombo, kBitrateTip);
  FixPass(0);
  dialog_.EnableWindow(kIdModeCombo, false);
  dialog_.EnableWindow(kIdChannelsCombo, false);
  ShowControls(kPanelOption, true);
  // A clear setting leaves the box as it was.
  if (settings_.WMAOFV != 0) dialog_.SetCheck(kIdOptionCheck, 1);
  FillWmaChannels(kMonoOnly);  // keeps WMACH for this codec
  FillWmaModes(kCbrOnly);
  FillWmaRates(kWmaSpeechRates);
  FillByRate(dialog_, settings_, kWmsp9Bitrates);
}

void OptionPanel::BuildWma9LslPanel() {
  SetTip(kIdPrimaryCombo, "Метод сжатия");
  FixPass(0);
  dialog_.EnableWindow(kIdChannelsCombo, false);
  dialog_.EnableWindow(kIdModeCombo, false);
  ShowControls(kPanelOption, false);
  FillWmaChannels(kStereoOnly);
  FillWmaModes(kVbrOnly);
  FillWmaRates(kWmaHighRates);
  FillByRate(dialog_, settings_, kWma9LslSettings);
}

}  // namespace tavrix
