#include "cli/CliSetChecks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>

#include "app/OptionsFile.h"
#include "app/SettingsTable.h"
#include "cli/PrintableText.h"
#include "engine/ToolRows.h"
#include "engine/WorkerCount.h"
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
  Text,       // at most `length` bytes (characters for a key stored in whole characters)
  TextList,   // one of the texts of the list a control shows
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
// The AAC encoder numbers the presets name, from the tool rows.
const int kFaac = AacEncoderNumber("faac");
const int kItunes = AacEncoderNumber("iTunes");
const int kNero = AacEncoderNumber("neroAacEnc");
const int kWinampLc = AacEncoderNumber("enc_aacplus");

using P = PanelSettings;

const SetRule kRules[] = {
    {.key = "Type", .allowed = Allowed::List, .control = kIdFormatCombo},
    {.key = "BR", .allowed = Allowed::List, .control = kIdModeCombo, .shown = kFormatInEffect},
    {.key = "Channels", .allowed = Allowed::List, .control = kIdChannelsCombo, .shown = kFormatInEffect},
    {.key = "Priority", .allowed = Allowed::List, .control = kIdPriorityCombo},
    {.key = "Norm", .allowed = Allowed::List, .control = kIdReplayGainCombo},
    {.key = "Gain", .allowed = Allowed::Range, .low = -12, .high = 12},
    {.key = "Rcs", .allowed = Allowed::Flag},
    {.key = "UseSrcPath", .allowed = Allowed::Flag},
    {.key = "Path", .allowed = Allowed::Text, .length = kPathTextSize - 1},
    // A negative coordinate is read as the default.
    {.key = "PosX", .allowed = Allowed::Range, .low = 0, .high = INT_MAX},
    {.key = "PosY", .allowed = Allowed::Range, .low = 0, .high = INT_MAX},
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
    {.key = "AACProfile",
     .allowed = Allowed::List,
     .control = kIdEncoderCombo,
     .shown = kAac,
     .offset = FirstListedAacEncoder()},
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
    // WMA: the texts are matched against the lists as they are built, with the settings in effect.
    {.key = "WMAPR", .allowed = Allowed::List, .control = kIdEncoderCombo, .shown = kWma},
    {.key = "WMA2P", .allowed = Allowed::List, .control = kIdPassCombo, .shown = kWma},
    {.key = "WMACH", .allowed = Allowed::Range, .low = kChannelsAuto, .high = kChannelsStereo},
    {.key = "WMAOFV", .allowed = Allowed::Flag},
    {.key = "WMABR", .allowed = Allowed::TextList, .control = kIdPrimaryCombo, .shown = kWma},
    {.key = "WMATP", .allowed = Allowed::TextList, .control = kIdModeCombo, .shown = kWma},
    {.key = "WMA8SR",
     .allowed = Allowed::TextList,
     .control = kIdSecondaryCombo,
     .shown = kWma,
     .presets = {{{&P::WMAPR, 0}}}},
    {.key = "WMASTDSR",
     .allowed = Allowed::TextList,
     .control = kIdSecondaryCombo,
     .shown = kWma,
     .presets = {{{&P::WMAPR, 1}}}},
    {.key = "WMAPROSR",
     .allowed = Allowed::TextList,
     .control = kIdSecondaryCombo,
     .shown = kWma,
     .presets = {{{&P::WMAPR, 2}}}},
    {.key = "WMASPSR",
     .allowed = Allowed::TextList,
     .control = kIdSecondaryCombo,
     .shown = kWma,
     .presets = {{{&P::WMAPR, 3}}}},
    {.key = "WMALSLSR",
     .allowed = Allowed::TextList,
     .control = kIdSecondaryCombo,
     .shown = kWma,
     .presets = {{{&P::WMAPR, 4}}}},
    // Beyond the dialog's own keys.
    {.key = "Workers", .allowed = Allowed::Range, .low = kWorkersMin, .high = kMaxWorkers},
};

struct KeyRule {
  const SettingKey* key = nullptr;
  const SetRule* rule = nullptr;
};

KeyRule FindRule(std::string_view name) {
  const SettingKey* key = FindSettingKey(name);
  if (!key) return {};
  for (const SetRule& rule : kRules)
    if (std::strcmp(rule.key, key->key) == 0) return {key, &rule};
  return {};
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

// The numbers a key takes: those its control shows, and its default, which the program saves
// itself (the MP2 mode's default 1 stands for its single list item).
struct Numbers {
  int low = 0;
  int high = 0;
  std::vector<std::string> items;  // a list's, when the key has one
  bool any = false;                // no control limits it
};

Numbers NumbersOf(const KeyRule& k, int type, const PanelSettings& inEffect) {
  Numbers numbers;
  switch (k.rule->allowed) {
    case Allowed::AnyNumber:
    case Allowed::Text:
    case Allowed::TextList:
      numbers.any = true;
      return numbers;
    case Allowed::Flag:
      numbers.high = 1;
      break;
    case Allowed::Range:
      if (k.rule->control == 0) {
        numbers.low = k.rule->low;
        numbers.high = k.rule->high;
        break;
      }
      [[fallthrough]];
    case Allowed::List: {
      ShownControl shown = ShowControl(*k.rule, type, inEffect);
      if (k.rule->allowed == Allowed::List && shown.items.empty()) {
        numbers.any = true;
        return numbers;
      }
      numbers.low = shown.low;
      numbers.high = shown.high;
      numbers.items = std::move(shown.items);
      break;
    }
  }
  numbers.low = std::min(numbers.low, k.key->defaultInt);
  numbers.high = std::max(numbers.high, k.key->defaultInt);
  return numbers;
}

// A text's length in the units its store counts.
std::size_t TextUnits(const SettingKey& key, std::string_view value) {
  if (!key.wholeCharacters) return value.size();
  return static_cast<std::size_t>(std::count_if(
      value.begin(), value.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The texts a list key takes: the list's items, and its default.
std::vector<std::string> TextsOf(const KeyRule& k, int type, const PanelSettings& inEffect) {
  std::vector<std::string> texts = ShowControl(*k.rule, type, inEffect).items;
  if (std::find(texts.begin(), texts.end(), k.key->defaultText) == texts.end())
    texts.push_back(k.key->defaultText);
  return texts;
}

std::string AllowedText(const KeyRule& k, int type, const PanelSettings& inEffect) {
  switch (k.rule->allowed) {
    case Allowed::AnyNumber:
      return "a whole number";
    case Allowed::Flag:
      return "0 or 1";
    case Allowed::Text:
      return "a text of at most " + std::to_string(k.rule->length) +
             (k.key->wholeCharacters ? " characters" : " bytes");
    case Allowed::TextList: {
      std::string text = "one of";
      for (const std::string& item : TextsOf(k, type, inEffect))
        text += " '" + EscapeControlCharacters(item) + "'";
      return text;
    }
    case Allowed::Range: {
      const Numbers numbers = NumbersOf(k, type, inEffect);
      return "a whole number from " + RangeText(numbers.low, numbers.high);
    }
    case Allowed::List: {
      const Numbers numbers = NumbersOf(k, type, inEffect);
      if (numbers.any) return "a whole number";
      ShownControl shown{numbers.items, k.rule->offset, 0};
      return RangeText(numbers.low, numbers.high) + " (" + ChoicesText(shown) + ")";
    }
  }
  return {};
}

bool IsAllowed(const KeyRule& k, int type, const PanelSettings& inEffect, std::string_view value) {
  if (k.rule->allowed == Allowed::Text) return TextUnits(*k.key, value) <= k.rule->length;
  if (k.rule->allowed == Allowed::TextList) {
    const std::vector<std::string> texts = TextsOf(k, type, inEffect);
    return std::find(texts.begin(), texts.end(), value) != texts.end();
  }
  const std::optional<int> number = ParseNumber(value);
  if (!number) return false;
  const Numbers numbers = NumbersOf(k, type, inEffect);
  return numbers.any || (*number >= numbers.low && *number <= numbers.high);
}

}  // namespace

std::optional<std::string> AllowedText(std::string_view key, int type, const PanelSettings& inEffect) {
  const KeyRule rule = FindRule(key);
  if (!rule.rule) return std::nullopt;
  return AllowedText(rule, type, inEffect);
}

std::optional<std::string> CheckSetValues(const std::vector<std::pair<std::string, std::string>>& sets,
                                          int type, const PanelSettings& inEffect) {
  for (const auto& [name, value] : sets) {
    const KeyRule rule = FindRule(name);
    if (!rule.rule || IsAllowed(rule, type, inEffect, value)) continue;
    return std::string(rule.key->key) + "=" + EscapeControlCharacters(value) + " refused: " + rule.key->key +
           " takes " + AllowedText(rule, type, inEffect);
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
    const KeyRule found = FindRule(rule.key);
    if (rule.allowed != Allowed::List || !found.rule) continue;
    std::string name = rule.key;
    if (name.size() < 12) name.resize(12, ' ');
    text += "  " + name + " " + AllowedText(found, 0, defaults) + "\n";
  }
  return text;
}

}  // namespace tavrix
