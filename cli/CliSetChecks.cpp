#include "cli/CliSetChecks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "app/OptionsFile.h"
#include "app/SettingsTable.h"
#include "cli/PrintableText.h"
#include "framework/DialogModel.h"
#include "framework/MainDialogTemplate.h"
#include "panel/AdvancedDialogTemplate.h"
#include "panel/AdvancedOptions.h"
#include "panel/OptionPanel.h"
#include "panel/OutputFormatTable.h"

namespace tavrix {
namespace {

enum class Allowed {
  AnyNumber,  // no control checks it
  Flag,       // a check box: 0 or 1
  Range,      // a number box: low..high, or the range of an up-down control
  List,       // an index of the list a control shows
  Text,       // at most `length` bytes
};

// Which dialog shows the control, and for the main window which format's panel.
enum Shown {
  kMainWindow = -1,      // the main window's own lists, whatever the format
  kFormatInEffect = -2,  // the panel of the format Type selects
  kAdvancedDialog = -3,
};

// A setting the panel is built with so that the key's control is the one shown.
struct Preset {
  int PanelSettings::*member = nullptr;
  int value = 0;
};

struct SetRule {
  const char* key;
  Allowed allowed;
  int control = 0;          // List: the list; Range: the up-down control (0: low..high below)
  int shown = kMainWindow;  // a Type position, or Shown
  std::array<Preset, 3> presets{};
  int low = 0;
  int high = 0;
  int offset = 0;  // List: the stored value is the index plus this
  std::size_t length = 0;
};

constexpr int kAac = 0, kMp4Format = 1, kApe = 2, kFlac = 3, kMp2 = 4, kMp3 = 5, kMpc = 6, kOfr = 7, kOgg = 8,
              kWma = 11, kWv = 12, kOpus = 13;
constexpr int kFaac = 6, kItunes = 9, kNero = 10, kWinampLc = 14;

using P = PanelSettings;

constexpr SetRule kRules[] = {
    {.key = "Type", .allowed = Allowed::List, .control = kIdFormatCombo},
    {.key = "BR", .allowed = Allowed::List, .control = kIdModeCombo, .shown = kFormatInEffect},
    {.key = "Channels", .allowed = Allowed::List, .control = kIdChannelsCombo, .shown = kFormatInEffect},
    {.key = "Priority", .allowed = Allowed::List, .control = kIdPriorityCombo},
    {.key = "Norm", .allowed = Allowed::List, .control = kIdReplayGainCombo},
    {.key = "Gain", .allowed = Allowed::Range, .low = -12, .high = 12},
    {.key = "Rcs", .allowed = Allowed::Flag},
    {.key = "UseSrcPath", .allowed = Allowed::Flag},
    {.key = "Path", .allowed = Allowed::Text, .length = kPathTextSize - 1},
    {.key = "PosX", .allowed = Allowed::AnyNumber},
    {.key = "PosY", .allowed = Allowed::AnyNumber},
    // The advanced options dialog.
    {.key = "Hidden", .allowed = Allowed::Flag},
    {.key = "ShowHint", .allowed = Allowed::Flag},
    {.key = "MINTRAY", .allowed = Allowed::Flag},
    {.key = "MP4Ext", .allowed = Allowed::List, .control = kIdMp4ExtCombo, .shown = kAdvancedDialog},
    {.key = "MP4DEC", .allowed = Allowed::List, .control = kIdMp4DecoderCombo, .shown = kAdvancedDialog},
    {.key = "qFAAC", .allowed = Allowed::Range, .low = kFaacQualityMin, .high = kFaacQualityMax},
    {.key = "AzidGain", .allowed = Allowed::Text, .length = kAzidGainMaxChars},
    {.key = "KeepTree", .allowed = Allowed::Flag},
    {.key = "IfExists", .allowed = Allowed::List, .control = kIdIfExistsCombo, .shown = kAdvancedDialog},
    // MP3, MP2, OGG, MPC, Opus.
    {.key = "MP3TP2", .allowed = Allowed::List, .control = kIdModeCombo, .shown = kMp3},
    {.key = "MP3CH", .allowed = Allowed::List, .control = kIdChannelsCombo, .shown = kMp3},
    {.key = "LameQ", .allowed = Allowed::List, .control = kIdSecondaryCombo, .shown = kMp3},
    {.key = "MP3_VBR",
     .allowed = Allowed::List,
     .control = kIdPrimaryCombo,
     .shown = kMp3,
     .presets = {{{&P::MP3TP2, 0}}}},
    {.key = "MP3_CBR",
     .allowed = Allowed::List,
     .control = kIdPrimaryCombo,
     .shown = kMp3,
     .presets = {{{&P::MP3TP2, 1}}}},
    {.key = "MP2TP2", .allowed = Allowed::List, .control = kIdModeCombo, .shown = kMp2},
    {.key = "MP2CH", .allowed = Allowed::List, .control = kIdChannelsCombo, .shown = kMp2},
    {.key = "TLCBR", .allowed = Allowed::List, .control = kIdPrimaryCombo, .shown = kMp2},
    {.key = "TLPSY", .allowed = Allowed::List, .control = kIdSecondaryCombo, .shown = kMp2},
    {.key = "TLVBR", .allowed = Allowed::AnyNumber},
    {.key = "TLVBRL", .allowed = Allowed::AnyNumber},
    {.key = "OGG", .allowed = Allowed::List, .control = kIdPrimaryCombo, .shown = kOgg},
    {.key = "MPC", .allowed = Allowed::List, .control = kIdPrimaryCombo, .shown = kMpc},
    {.key = "MPCSV", .allowed = Allowed::List, .control = kIdSecondaryCombo, .shown = kMpc},
    {.key = "OPUS", .allowed = Allowed::List, .control = kIdPrimaryCombo, .shown = kOpus},
    {.key = "OPUSTP", .allowed = Allowed::List, .control = kIdModeCombo, .shown = kOpus},
    {.key = "OPUSCH", .allowed = Allowed::List, .control = kIdChannelsCombo, .shown = kOpus},
    // Lossless.
    {.key = "APE", .allowed = Allowed::List, .control = kIdPrimaryCombo, .shown = kApe},
    {.key = "FLAC", .allowed = Allowed::List, .control = kIdPrimaryCombo, .shown = kFlac},
    {.key = "WV", .allowed = Allowed::List, .control = kIdPrimaryCombo, .shown = kWv},
    {.key = "OFR", .allowed = Allowed::List, .control = kIdPrimaryCombo, .shown = kOfr},
    {.key = "OFRSEEK", .allowed = Allowed::List, .control = kIdSecondaryCombo, .shown = kOfr},
    // AAC and MP4.
    {.key = "AACProfile", .allowed = Allowed::List, .control = kIdEncoderCombo, .shown = kAac, .offset = 6},
    {.key = "MP4TP2", .allowed = Allowed::List, .control = kIdModeCombo, .shown = kAac},
    {.key = "MP4CH",
     .allowed = Allowed::List,
     .control = kIdChannelsCombo,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kItunes}}}},
    {.key = "TNS", .allowed = Allowed::Flag},
    {.key = "PNS", .allowed = Allowed::Flag},
    {.key = "FAACSR",
     .allowed = Allowed::List,
     .control = kIdSecondaryCombo,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kFaac}}}},
    {.key = "AAC_CBR",
     .allowed = Allowed::List,
     .control = kIdPrimaryCombo,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kFaac}, {&P::MP4TP2, 1}}}},
    {.key = "FAACCBR",
     .allowed = Allowed::Range,
     .control = kIdValueSpin,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kFaac}, {&P::MP4TP2, 0}}}},
    {.key = "AAC_VBR", .allowed = Allowed::AnyNumber},
    {.key = "nqAAC", .allowed = Allowed::AnyNumber},
    {.key = "iTunesOFV", .allowed = Allowed::Flag},
    {.key = "iTunesSR",
     .allowed = Allowed::List,
     .control = kIdSecondaryCombo,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kItunes}}}},
    {.key = "iTunesVBR",
     .allowed = Allowed::List,
     .control = kIdPrimaryCombo,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kItunes}, {&P::MP4TP2, 0}}}},
    {.key = "iTunesCBR",
     .allowed = Allowed::List,
     .control = kIdPrimaryCombo,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kItunes}, {&P::MP4TP2, 1}, {&P::MP4CH, 0}}}},
    {.key = "iTunesMono",
     .allowed = Allowed::List,
     .control = kIdPrimaryCombo,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kItunes}, {&P::MP4TP2, 1}, {&P::MP4CH, 1}}}},
    {.key = "NDQ",
     .allowed = Allowed::Range,
     .control = kIdValueSpin,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kNero}, {&P::MP4TP2, 0}}}},
    {.key = "ND2P",
     .allowed = Allowed::List,
     .control = kIdPassCombo,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kNero}, {&P::MP4TP2, 2}}}},
    {.key = "NDB1",
     .allowed = Allowed::Range,
     .control = kIdValueSpin,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kNero}, {&P::MP4TP2, 1}}}},
    {.key = "NDB2",
     .allowed = Allowed::Range,
     .control = kIdValueSpin,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kNero + 1}, {&P::MP4TP2, 1}}}},
    {.key = "NDB3",
     .allowed = Allowed::Range,
     .control = kIdValueSpin,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kNero + 2}, {&P::MP4TP2, 1}}}},
    {.key = "NDB4",
     .allowed = Allowed::Range,
     .control = kIdValueSpin,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kNero + 3}, {&P::MP4TP2, 1}}}},
    {.key = "WALC",
     .allowed = Allowed::Range,
     .control = kIdValueSpin,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kWinampLc}}}},
    {.key = "WAHE",
     .allowed = Allowed::Range,
     .control = kIdValueSpin,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kWinampLc + 1}}}},
    {.key = "WAHEH",
     .allowed = Allowed::Range,
     .control = kIdValueSpin,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kWinampLc + 2}}}},
    {.key = "WAMPG",
     .allowed = Allowed::List,
     .control = kIdSecondaryCombo,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kWinampLc}}}},
    {.key = "WAOPT",
     .allowed = Allowed::List,
     .control = kIdExtraCombo,
     .shown = kAac,
     .presets = {{{&P::AACProfile, kWinampLc}}}},
    // WMA: the texts are matched against the lists as they are built, so only their store counts.
    {.key = "WMAPR", .allowed = Allowed::List, .control = kIdEncoderCombo, .shown = kWma},
    {.key = "WMA2P", .allowed = Allowed::List, .control = kIdPassCombo, .shown = kWma},
    {.key = "WMACH", .allowed = Allowed::Range, .low = kChannelsAuto, .high = kChannelsStereo},
    {.key = "WMAOFV", .allowed = Allowed::Flag},
    {.key = "WMABR", .allowed = Allowed::Text, .length = kPanelTextSize - 1},
    {.key = "WMATP", .allowed = Allowed::Text, .length = kPanelTextSize - 1},
    {.key = "WMA8SR", .allowed = Allowed::Text, .length = kPanelTextSize - 1},
    {.key = "WMASTDSR", .allowed = Allowed::Text, .length = kPanelTextSize - 1},
    {.key = "WMAPROSR", .allowed = Allowed::Text, .length = kPanelTextSize - 1},
    {.key = "WMASPSR", .allowed = Allowed::Text, .length = kPanelTextSize - 1},
    {.key = "WMALSLSR", .allowed = Allowed::Text, .length = kPanelTextSize - 1},
};

const SetRule* FindRule(std::string_view name) {
  const SettingKey* key = FindSettingKey(name);
  if (!key) return nullptr;
  for (const SetRule& rule : kRules)
    if (std::strcmp(rule.key, key->key) == 0) return &rule;
  return nullptr;
}

// The control of a rule as the window would show it with these settings.
struct ShownControl {
  std::vector<std::string> items;
  int low = 0;
  int high = 0;
};

ShownControl ShowControl(const SetRule& rule, int type, const PanelSettings& inEffect) {
  DialogModel dialog(rule.shown == kAdvancedDialog ? AdvancedDialogTemplate() : MainDialogTemplate());
  PanelSettings settings = inEffect;
  for (const Preset& preset : rule.presets)
    if (preset.member) settings.*preset.member = preset.value;
  MainMembers members;
  OptionPanel panel(dialog, settings, members);
  if (rule.shown != kMainWindow && rule.shown != kAdvancedDialog) {
    dialog.SetCurSel(kIdFormatCombo, rule.shown == kFormatInEffect ? type : rule.shown);
    panel.SwitchOutputPanel();
  }
  const Control& control = dialog.Get(rule.control);
  if (rule.allowed == Allowed::Range)
    return {{}, std::min(control.rangeLow, control.rangeHigh), std::max(control.rangeLow, control.rangeHigh)};
  return {control.items, rule.offset, rule.offset + static_cast<int>(control.items.size()) - 1};
}

std::optional<int> ParseNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string RangeText(int low, int high) {
  return std::to_string(low) + " to " + std::to_string(high);
}

std::string ChoicesText(const ShownControl& shown) {
  std::string text;
  for (std::size_t i = 0; i < shown.items.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(shown.low + static_cast<int>(i)) + " " + EscapeControlCharacters(shown.items[i]);
  }
  return text;
}

std::string AllowedText(const SetRule& rule, int type, const PanelSettings& inEffect) {
  switch (rule.allowed) {
    case Allowed::AnyNumber:
      return "a whole number";
    case Allowed::Flag:
      return "0 or 1";
    case Allowed::Text:
      return "a text of at most " + std::to_string(rule.length) + " bytes";
    case Allowed::Range: {
      if (rule.control == 0) return "a whole number from " + RangeText(rule.low, rule.high);
      const ShownControl shown = ShowControl(rule, type, inEffect);
      return "a whole number from " + RangeText(shown.low, shown.high);
    }
    case Allowed::List: {
      const ShownControl shown = ShowControl(rule, type, inEffect);
      if (shown.items.empty()) return "a whole number";
      return RangeText(shown.low, shown.high) + " (" + ChoicesText(shown) + ")";
    }
  }
  return {};
}

bool IsAllowed(const SetRule& rule, int type, const PanelSettings& inEffect, std::string_view value) {
  if (rule.allowed == Allowed::Text) return value.size() <= rule.length;
  const std::optional<int> number = ParseNumber(value);
  if (!number) return false;
  switch (rule.allowed) {
    case Allowed::AnyNumber:
    case Allowed::Text:
      return true;
    case Allowed::Flag:
      return *number == 0 || *number == 1;
    case Allowed::Range:
      if (rule.control == 0) return *number >= rule.low && *number <= rule.high;
      [[fallthrough]];
    case Allowed::List: {
      const ShownControl shown = ShowControl(rule, type, inEffect);
      if (rule.allowed == Allowed::List && shown.items.empty()) return true;
      return *number >= shown.low && *number <= shown.high;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> AllowedText(std::string_view key, int type, const PanelSettings& inEffect) {
  const SetRule* rule = FindRule(key);
  if (!rule) return std::nullopt;
  return AllowedText(*rule, type, inEffect);
}

std::optional<std::string> CheckSetValues(const std::vector<std::pair<std::string, std::string>>& sets,
                                          int type, const PanelSettings& inEffect) {
  for (const auto& [name, value] : sets) {
    const SetRule* rule = FindRule(name);
    if (!rule || IsAllowed(*rule, type, inEffect, value)) continue;
    return std::string(rule->key) + "=" + EscapeControlCharacters(value) + " refused: " + rule->key +
           " takes " + AllowedText(*rule, type, inEffect);
  }
  return std::nullopt;
}

std::optional<std::string> RefusedSetValue(const OptionsFile& file,
                                           const std::vector<std::pair<std::string, std::string>>& sets) {
  Settings inEffect;
  file.Load(inEffect);
  return CheckSetValues(sets, inEffect.Type, inEffect);
}

std::string ListChoicesHelpText() {
  const PanelSettings defaults;
  std::string text = "Output formats (Type):\n ";
  for (std::size_t i = 0; i < outputFormats.size(); ++i)
    text += " " + std::to_string(i) + " " + outputFormats[i].label;
  text += "\n\nChoices of the list keys (with the defaults; BR and Channels follow Type's panel):\n";
  for (const SetRule& rule : kRules) {
    if (rule.allowed != Allowed::List) continue;
    std::string name = rule.key;
    if (name.size() < 12) name.resize(12, ' ');
    text += "  " + name + " " + AllowedText(rule, 0, defaults) + "\n";
  }
  return text;
}

}  // namespace tavrix
