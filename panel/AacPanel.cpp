// The AAC and MP4 panel: the encoder list and the controls of each encoder family.
#include <array>
#include <string_view>

#include "engine/ToolRows.h"
#include "framework/MainDialogTemplate.h"
#include "panel/OptionPanel.h"

namespace tavrix {
namespace {

constexpr const char* kEncoders[] = {"faac [LC]",        "faac [Main]",         "faac [LTP]",
                                     "iTunes [LC]",      "NeroAACEnc [Auto]",   "NeroAACEnc [LC]",
                                     "NeroAACEnc [HE]",  "NeroAACEnc [HEv2]",   "Winamp AAC+ [LC]",
                                     "Winamp AAC+ [HE]", "Winamp AAC+High [HE]"};

constexpr const char* kAutoOnly[] = {"Auto"};
constexpr const char* kCbrOnly[] = {"CBR"};

constexpr const char* kFaacTypes[] = {"VBR", "ABR"};
constexpr const char* kFaacFilters[] = {"Auto", "8000", "11025", "14000", "16000", "18000", "22050"};
constexpr const char* kFaacBitrates[] = {"16", "20",  "24",  "28",  "32",  "40",  "48",  "56",  "64",  "80",
                                         "96", "112", "128", "160", "192", "224", "256", "320", "388", "448"};

constexpr const char* kItunesTypes[] = {"VBR", "CBR"};
constexpr const char* kItunesChannels[] = {"Auto", "Mono", "Stereo"};
constexpr const char* kItunesSampleRates[] = {"Auto", "44100", "48000"};
constexpr const char* kItunesMonoBitrates[] = {"8",  "16", "20", "24", "28",  "32",  "40", "48",
                                               "56", "64", "80", "96", "112", "128", "160"};
constexpr const char* kItunesStereoBitrates[] = {"16", "20", "24",  "28",  "32",  "40",  "48",  "56",  "64",
                                                 "80", "96", "112", "128", "160", "192", "224", "256", "320"};
constexpr const char* kItunesAutoBitrates[] = {
    "16  (8 mono)",   "20  (stereo)",   "24  (stereo)",   "28  (stereo)",  "32  (16 mono)",
    "40  (20 mono)",  "48  (24 mono)",  "56  (28 mono)",  "64  (32 mono)", "80  (40 mono)",
    "96  (48 mono)",  "112 (56 mono)",  "128 (64 mono)",  "160 (80 mono)", "192 (96 mono)",
    "224 (112 mono)", "256 (128 mono)", "288 (144 mono)", "320 (160 mono)"};

constexpr const char* kNeroTypes[] = {"VBR", "CBR", "ABR"};

constexpr const char* kWinampMpegVersions[] = {"MPEG-2", "MPEG-4"};
constexpr const char* kWinampOptions[] = {"Normal", "PNS", "Speech", "PNS+Speech"};

// The panel of each encoder family, by its tool row.
struct EncoderFamily {
  std::string_view tool;
  OptionPanel::Builder build;
};

// One value box per encoder of a family, by its place there: its up-down range and the setting it
// shows.
struct ValueBoxRange {
  int member;
  int low;
  int high;
  int PanelSettings::*position;
};

constexpr std::array<ValueBoxRange, 4> kNeroBitrateBoxes{{
    {0, 12, 465, &PanelSettings::NDB1},
    {1, 12, 465, &PanelSettings::NDB2},
    {2, 12, 191, &PanelSettings::NDB3},
    {3, 12, 71, &PanelSettings::NDB4},
}};

constexpr std::array<ValueBoxRange, 3> kWinampBoxes{{
    {0, 16, 320, &PanelSettings::WALC},
    {1, 16, 128, &PanelSettings::WAHE},
    {2, 96, 256, &PanelSettings::WAHEH},
}};

template <std::size_t N>
const ValueBoxRange* BoxFor(const std::array<ValueBoxRange, N>& boxes, std::string_view tool, int encoder) {
  for (const ValueBoxRange& box : boxes)
    if (AacEncoderNumber(tool, box.member) == encoder) return &box;
  return nullptr;
}

}  // namespace

void OptionPanel::BuildAacPanel() {
  static constexpr std::array<EncoderFamily, 4> kFamilies{{
      {"faac", &OptionPanel::BuildFaacPanel},
      {"iTunes", &OptionPanel::BuildItunesPanel},
      {"neroAacEnc", &OptionPanel::BuildNeroPanel},
      {"enc_aacplus", &OptionPanel::BuildWinampPanel},
  }};

  int index = settings_.AACProfile - FirstListedAacEncoder();
  FillChoiceList(dialog_, kIdEncoderCombo, kEncoders, index);
  settings_.AACProfile = AacEncoderForListIndex(index);
  // The older encoders up to naacenc's are not offered: the panel stays as the format switch left
  // it.
  if (index < 0) return;
  const ToolRow* row = ToolRowForAacEncoder(settings_.AACProfile);
  for (const EncoderFamily& family : kFamilies) {
    if (row && family.tool == row->name) {
      (this->*family.build)();
      return;
    }
  }
}

void OptionPanel::BuildFaacPanel() {
  ShowControls(kPanelExtra, false);
  dialog_.SetCheck(kIdOptionCheck, settings_.TNS != 0 ? 1 : 0);
  dialog_.SetWindowText(kIdOptionCheck, "TNS");
  ShowControls(kPanelOption, true);
  FillChoiceList(dialog_, kIdModeCombo, kFaacTypes, settings_.MP4TP2);
  dialog_.EnableWindow(kIdChannelsCombo, false);
  FillChoiceListFirst(dialog_, kIdChannelsCombo, kAutoOnly);
  FixPass(0);
  ShowControls(kPanelSecondary, true);
  SetTip(kIdSecondaryCombo, "Частотный фильтр (Hz)");
  FillChoiceList(dialog_, kIdSecondaryCombo, kFaacFilters, settings_.FAACSR);
  if (ReadBitrateMode(dialog_) != kModeVbr) {
    ShowControls(kPanelValue | kPanelSpin, false);
    ShowControls(kPanelPrimary, true);
    FillChoiceList(dialog_, kIdPrimaryCombo, kFaacBitrates, settings_.AAC_CBR);
    SetTip(kIdPrimaryCombo, "Средний битрейт (Kbps)");
    return;
  }
  ShowControls(kPanelValue | kPanelSpin, true);
  ShowControls(kPanelPrimary, false);
  SetValueBox(10, 500, settings_.FAACCBR, 3);
  SetTip(kIdValueEdit, "Качество [10..500]");
}

void OptionPanel::BuildItunesPanel() {
  ShowControls(kPanelExtra, false);
  // Unlike faac, a clear setting leaves the box as it was.
  if (settings_.iTunesOFV != 0) dialog_.SetCheck(kIdOptionCheck, 1);
  dialog_.SetWindowText(kIdOptionCheck, "Голосовая оптимизация");
  ShowControls(kPanelOption, true);
  FillChoiceList(dialog_, kIdModeCombo, kItunesTypes, settings_.MP4TP2);
  FillChoiceList(dialog_, kIdChannelsCombo, kItunesChannels, settings_.MP4CH);
  FixPass(0);
  FillChoiceList(dialog_, kIdSecondaryCombo, kItunesSampleRates, settings_.iTunesSR);
  ShowControls(kPanelSecondary | kPanelPrimary, true);
  ShowControls(kPanelValue | kPanelSpin, false);
  dialog_.EnableWindow(kIdChannelsCombo, true);
  SetTip(kIdSecondaryCombo, "Частота дискретизации");

  const int channels = ReadChannelMode(dialog_);
  const ChoiceItems bitrates = channels == kChannelsMono     ? ChoiceItems(kItunesMonoBitrates)
                               : channels == kChannelsStereo ? ChoiceItems(kItunesStereoBitrates)
                                                             : ChoiceItems(kItunesAutoBitrates);
  if (ReadBitrateMode(dialog_) == kModeVbr) {
    FillChoiceList(dialog_, kIdPrimaryCombo, bitrates, settings_.iTunesVBR);
    SetTip(kIdPrimaryCombo, "Средний битрейт (Kbps)");
    return;
  }
  int& remembered = channels == kChannelsMono ? settings_.iTunesMono : settings_.iTunesCBR;
  FillChoiceList(dialog_, kIdPrimaryCombo, bitrates, remembered);
  SetTip(kIdPrimaryCombo, "Битрейт (Kbps)");
}

void OptionPanel::BuildNeroPanel() {
  ShowControls(kPanelExtra, false);
  FillChoiceList(dialog_, kIdModeCombo, kNeroTypes, settings_.MP4TP2);
  FillChoiceListFirst(dialog_, kIdChannelsCombo, kAutoOnly);
  dialog_.EnableWindow(kIdChannelsCombo, false);
  ShowControls(kPanelPrimary | kPanelSecondary | kPanelOption, false);
  ShowControls(kPanelValue | kPanelSpin, true);

  const int mode = ReadBitrateMode(dialog_);
  if (mode == kModeVbr) {
    SetTip(kIdValueEdit, "Качество");
    SetValueBox(10, 1000, settings_.NDQ, 4);
    FixPass(0);
    return;
  }
  if (mode == kModeAbr) {
    // The stored pass index is selected as it is.
    dialog_.EnableWindow(kIdPassCombo, true);
    dialog_.SetCurSel(kIdPassCombo, settings_.ND2P);
    SetTip(kIdValueEdit, "Средний битрейт (Kbps)");
  } else {
    FixPass(0);
    SetTip(kIdValueEdit, "Битрейт (Kbps)");
  }
  if (const ValueBoxRange* box = BoxFor(kNeroBitrateBoxes, "neroAacEnc", settings_.AACProfile))
    SetValueBox(box->low, box->high, settings_.*box->position, 3);
}

void OptionPanel::BuildWinampPanel() {
  ShowControls(kPanelPrimary, false);
  if (CurrentFormat() == kFormatMp4) {
    ShowControls(kPanelSecondary, false);
  } else {
    ShowControls(kPanelSecondary, true);
    FillChoiceList(dialog_, kIdSecondaryCombo, kWinampMpegVersions, settings_.WAMPG);
  }
  ShowControls(kPanelExtra, true);
  FillChoiceList(dialog_, kIdExtraCombo, kWinampOptions, settings_.WAOPT);
  ShowControls(kPanelOption, false);
  ShowControls(kPanelSpin | kPanelValue, true);
  FillChoiceListFirst(dialog_, kIdModeCombo, kCbrOnly);
  dialog_.EnableWindow(kIdModeCombo, false);
  FillChoiceListFirst(dialog_, kIdChannelsCombo, kAutoOnly);
  dialog_.EnableWindow(kIdChannelsCombo, false);
  FixPass(0);
  SetTip(kIdValueEdit, "Качество");
  if (const ValueBoxRange* box = BoxFor(kWinampBoxes, "enc_aacplus", settings_.AACProfile))
    SetValueBox(box->low, box->high, settings_.*box->position, 3);
}

}  // namespace tavrix
