#include <array>

#include "framework/MainDialogTemplate.h"
#include "panel/OptionPanel.h"

namespace tavrix {
namespace {

struct Tip {
  int id = 0;  // 0: none
  const char* text = "";
};

// What the format list's change does for one format before (and around) its builder.
struct PanelLayout {
  OutputFormatId format;
  std::array<Tip, 2> tips;  // set before the builder
  Tip tipAfterBuilder;
  unsigned shown;  // PanelControl bits
  unsigned hidden;
  bool modeEnabled;           // 1004
  bool channelsEnabled;       // 1006
  bool resetPass;             // select item 0 of 1051 and disable it
  const char* optionCaption;  // new caption of 1010, nullptr to leave it
  OptionPanel::Builder builder;
};

constexpr unsigned kAllButPrimary =
    kPanelSecondary | kPanelEncoder | kPanelValue | kPanelExtra | kPanelSpin | kPanelOption;
constexpr unsigned kAllButLists = kPanelEncoder | kPanelValue | kPanelExtra | kPanelSpin | kPanelOption;
constexpr unsigned kAll = kPanelPrimary | kAllButPrimary;

constexpr const char* kCompressionTip = "Метод сжатия";

// Indexed by OutputFormatId.
constexpr std::array<PanelLayout, 14> kPanelLayouts{{
    {kFormatAac,
     {},
     {kIdEncoderCombo, "Профиль"},
     kPanelEncoder,
     kPanelExtra,
     true,
     true,
     false,
     nullptr,
     &OptionPanel::BuildAacPanel},
    {kFormatMp4,
     {},
     {kIdEncoderCombo, "Профиль"},
     kPanelEncoder,
     kPanelExtra,
     true,
     true,
     false,
     nullptr,
     &OptionPanel::BuildAacPanel},
    {kFormatMp3,
     {{{kIdSecondaryCombo, "Алгоритм (качество)"}}},
     {},
     kPanelPrimary | kPanelSecondary,
     kAllButLists,
     true,
     true,
     true,
     nullptr,
     &OptionPanel::BuildMp3Panel},
    {kFormatMpc,
     {{{kIdPrimaryCombo, "Качество"}}},
     {},
     kPanelPrimary | kPanelSecondary,
     kAllButLists,
     false,
     false,
     true,
     nullptr,
     &OptionPanel::BuildMpcPanel},
    {kFormatWav, {}, {}, 0, kAll, false, false, true, nullptr, &OptionPanel::BuildWavPanel},
    {kFormatOgg,
     {{{kIdPrimaryCombo, "Средний битрейт (Kbps)"}}},
     {},
     kPanelPrimary,
     kAllButPrimary,
     false,
     false,
     true,
     nullptr,
     &OptionPanel::BuildOggPanel},
    {kFormatApe,
     {{{kIdPrimaryCombo, kCompressionTip}}},
     {},
     kPanelPrimary,
     kAllButPrimary,
     false,
     false,
     true,
     nullptr,
     &OptionPanel::BuildApePanel},
    {kFormatWv,
     {{{kIdPrimaryCombo, kCompressionTip}}},
     {},
     kPanelPrimary,
     kAllButPrimary,
     false,
     false,
     true,
     nullptr,
     &OptionPanel::BuildWvPanel},
    {kFormatFlac,
     {{{kIdPrimaryCombo, kCompressionTip}}},
     {},
     kPanelPrimary,
     kAllButPrimary,
     false,
     false,
     true,
     nullptr,
     &OptionPanel::BuildFlacPanel},
    {kFormatMp2,
     {{{kIdSecondaryCombo, "Психоакустическая модель"}}},
     {},
     kPanelSecondary,
     kPanelEncoder | kPanelOption,
     false,
     true,
     true,
     nullptr,
     &OptionPanel::BuildMp2Panel},
    {kFormatOfr,
     {{{kIdPrimaryCombo, kCompressionTip},
       {kIdSecondaryCombo, "Кол-во информации для поиска в сжатом файле"}}},
     {},
     kPanelPrimary | kPanelSecondary,
     kAllButLists,
     false,
     false,
     true,
     nullptr,
     &OptionPanel::BuildOfrPanel},
    {kFormatTta, {}, {}, 0, kAll, false, false, true, nullptr, &OptionPanel::BuildTtaPanel},
    {kFormatWma,
     {{{kIdEncoderCombo, "Кодек"}, {kIdSecondaryCombo, "Частота дискретизации"}}},
     {},
     kPanelPrimary | kPanelSecondary | kPanelEncoder,
     kPanelValue | kPanelExtra | kPanelSpin,
     true,
     true,
     false,
     "Голосовая оптимизация",
     &OptionPanel::BuildWmaPanel},
    {kFormatOpus,
     {{{kIdPrimaryCombo, "Битрейт (Kbps)"}}},
     {},
     kPanelPrimary,
     kAllButPrimary,
     true,
     true,
     true,
     nullptr,
     &OptionPanel::BuildOpusPanel},
}};

constexpr bool LayoutsInFormatOrder() {
  for (std::size_t i = 0; i < kPanelLayouts.size(); ++i)
    if (kPanelLayouts[i].format != static_cast<int>(i)) return false;
  return true;
}
static_assert(LayoutsInFormatOrder());

const PanelLayout* LayoutFor(int formatId) {
  if (formatId < 0 || formatId >= static_cast<int>(kPanelLayouts.size())) return nullptr;
  return &kPanelLayouts[formatId];
}

}  // namespace

OptionPanel::Builder OptionPanel::BuilderFor(int formatId) {
  const PanelLayout* layout = LayoutFor(formatId);
  return layout ? layout->builder : nullptr;
}

void OptionPanel::SwitchOutputPanel() {
  const PanelLayout* layout = LayoutFor(CurrentFormat());
  if (!layout) return;
  for (const Tip& tip : layout->tips)
    if (tip.id != 0) SetTip(tip.id, tip.text);
  ShowControls(layout->shown, true);
  ShowControls(layout->hidden, false);
  dialog_.EnableWindow(kIdModeCombo, layout->modeEnabled);
  dialog_.EnableWindow(kIdChannelsCombo, layout->channelsEnabled);
  if (layout->resetPass) FixPass(0);
  if (layout->optionCaption) dialog_.SetWindowText(kIdOptionCheck, layout->optionCaption);
  (this->*layout->builder)();
  if (layout->tipAfterBuilder.id != 0) SetTip(layout->tipAfterBuilder.id, layout->tipAfterBuilder.text);
}

}  // namespace tavrix
