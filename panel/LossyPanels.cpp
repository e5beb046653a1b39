// The panels of MP3, MP2, OGG, MPC and Opus.
#include <array>

#include "framework/MainDialogTemplate.h"
#include "panel/OptionPanel.h"

namespace tavrix {
namespace {

constexpr const char* kAutoMono[] = {"Auto", "Mono"};
// The order gives the type index: 0 VBR, 1 CBR, 2 ABR. kMp3PrimaryLists is indexed by the same
// number, so the two must stay in step.
constexpr const char* kModes[] = {"VBR", "CBR", "ABR"};
constexpr const char* kCbrOnly[] = {"CBR"};
constexpr const char* kVbrOnly[] = {"VBR"};
constexpr const char* kAutoOnly[] = {"Auto"};
constexpr const char* kStereoOnly[] = {"Stereo"};

constexpr const char* kMp3Algorithms[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
// Runs downwards, so the stored index is not the quality: MP3_VBR = 2 selects "7". In
// kMp3Algorithms above, index and text agree.
constexpr const char* kMp3Qualities[] = {"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"};
constexpr const char* kMp3CbrBitrates[] = {"8",  "16",  "24",  "32",  "40",  "48",  "56",  "64",  "80",
                                           "96", "112", "128", "144", "160", "192", "224", "256", "320"};
// Shares the setting MP3_CBR with the constant bitrates, so both lists need the same 18 positions.
// Index 11 is "128" in either; only the last entry differs, 310 here against 320.
constexpr const char* kMp3AbrBitrates[] = {"8",  "16",  "24",  "32",  "40",  "48",  "56",  "64",  "80",
                                           "96", "112", "128", "144", "160", "192", "224", "256", "310"};

// Starts at -1, so the stored index is one above the model shown: TLPSY = 2 selects "1".
constexpr const char* kMp2Models[] = {"-1", "0", "1", "2", "3"};
constexpr const char* kMp2Bitrates[] = {"32",  "48",  "56",  "64",  "80",  "96",  "112",
                                        "128", "160", "192", "224", "256", "320", "384"};

constexpr const char* kOggQualities[] = {
    "32   (26 mono)", "48   (32 mono)", "64   (48 mono)", "80   (60 mono)", "96   (70 mono)",
    "112 (80 mono)",  "128 (86 mono)",  "160 (96 mono)",  "192 (110 mono)", "224 (120 mono)",
    "256 (140 mono)", "320 (160 mono)", "500 (240 mono)"};

constexpr const char* kMpcQualities[] = {"0.00",    "1.00",   "telephone", "thumb", "radio", "standard",
                                         "extreme", "insane", "braindead", "9.00",  "10.00"};
constexpr const char* kMpcStreamVersions[] = {"SV7", "SV8"};

// opusenc takes 6 to 510 kbit/s.
constexpr const char* kOpusBitrates[] = {"6",   "16",  "32",  "48",  "64",  "80",  "96",
                                         "112", "128", "160", "192", "256", "320", "510"};
constexpr const char* kChannelModes[] = {"Auto", "Mono", "Stereo"};

// The MP3 primary list by the type index.
struct Mp3PrimaryList {
  const char* tip;
  ChoiceItems items;
  int PanelSettings::*selection;
};

// One row per entry of kModes. The second and third differ in tooltip and items but point at the
// same setting, so switching between CBR and ABR keeps the chosen position.
constexpr std::array<Mp3PrimaryList, 3> kMp3PrimaryLists{{
    {"Качество", kMp3Qualities, &PanelSettings::MP3_VBR},
    {"Битрейт (Kbps)", kMp3CbrBitrates, &PanelSettings::MP3_CBR},
    {"Средний битрейт (Kbps)", kMp3AbrBitrates, &PanelSettings::MP3_CBR},
}};

}  // namespace

// The primary list depends on the type, which is why a change of type rebuilds the panel. The
// other three lists are the same for every type.
void OptionPanel::BuildMp3Panel() {
  FillChoiceList(dialog_, kIdChannelsCombo, kAutoMono, settings_.MP3CH);
  FillChoiceList(dialog_, kIdModeCombo, kModes, settings_.MP3TP2);
  FillChoiceList(dialog_, kIdSecondaryCombo, kMp3Algorithms, settings_.LameQ);
  const int type = settings_.MP3TP2;
  // A type outside 0..2 has no row to index; the primary combo and its tooltip then stay as they
  // are.
  if (type < 0 || type >= static_cast<int>(kMp3PrimaryLists.size())) return;
  const Mp3PrimaryList& list = kMp3PrimaryLists[type];
  SetTip(kIdPrimaryCombo, list.tip);
  FillChoiceList(dialog_, kIdPrimaryCombo, list.items, settings_.*list.selection);
}

void OptionPanel::BuildMp2Panel() {
  // MP2 is offered with constant bitrate only, so the stored type is clamped to 0.
  FillChoiceList(dialog_, kIdModeCombo, kCbrOnly, settings_.MP2TP2);
  FillChoiceList(dialog_, kIdChannelsCombo, kAutoMono, settings_.MP2CH);
  FillChoiceList(dialog_, kIdSecondaryCombo, kMp2Models, settings_.TLPSY);
  // Sets visibility itself instead of relying on what was shown before: the extra list, value box
  // and spin go away, and the primary list appears.
  ShowControls(kPanelExtra | kPanelValue | kPanelSpin, false);
  ShowControls(kPanelPrimary, true);
  FillChoiceList(dialog_, kIdPrimaryCombo, kMp2Bitrates, settings_.TLCBR);
  SetTip(kIdPrimaryCombo, "Битрейт (Kbps)");
}

// Channels and type have a single entry and no setting behind them; only the quality index is
// remembered.
void OptionPanel::BuildOggPanel() {
  FillChoiceListFirst(dialog_, kIdChannelsCombo, kAutoOnly);
  FillChoiceListFirst(dialog_, kIdModeCombo, kVbrOnly);
  FillChoiceList(dialog_, kIdPrimaryCombo, kOggQualities, settings_.OGG);
}

void OptionPanel::BuildMpcPanel() {
  FillChoiceListFirst(dialog_, kIdChannelsCombo, kStereoOnly);
  FillChoiceListFirst(dialog_, kIdModeCombo, kVbrOnly);
  FillChoiceList(dialog_, kIdPrimaryCombo, kMpcQualities, settings_.MPC);
  // The tooltip of 1048 keeps what the previous format gave it.
  FillChoiceList(dialog_, kIdSecondaryCombo, kMpcStreamVersions, settings_.MPCSV);
}

// The bitrate list is the same for all three types, so the change handler stores a new type
// without rebuilding this panel.
void OptionPanel::BuildOpusPanel() {
  FillChoiceList(dialog_, kIdChannelsCombo, kChannelModes, settings_.OPUSCH);
  FillChoiceList(dialog_, kIdModeCombo, kModes, settings_.OPUSTP);
  FillChoiceList(dialog_, kIdPrimaryCombo, kOpusBitrates, settings_.OPUS);
}

}  // namespace tavrix
