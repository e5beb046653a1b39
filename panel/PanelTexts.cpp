#include "panel/PanelTexts.h"

#include <algorithm>

#include "engine/ToolRows.h"
#include "framework/DialogModel.h"
#include "framework/MainDialogTemplate.h"
#include "panel/OptionPanel.h"
#include "panel/OutputFormatTable.h"

namespace tavrix {
namespace {

constexpr int kWmaCodecs = 5;
constexpr int kModes = 3;     // VBR, CBR, ABR
constexpr int kChannels = 3;  // Auto, Mono, Stereo
constexpr const char* kModeTexts[] = {"VBR", "CBR", "ABR"};

using Texts = std::map<int, std::vector<std::string>>;

void Add(Texts& texts, int id, const std::string& text) {
  std::vector<std::string>& list = texts[id];
  if (!text.empty() && std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

// Builds the panel of the format at list position `position` with `settings` and keeps its texts.
// Returns the items of 1048, which for WMA are the sample rates.
std::vector<std::string> Collect(Texts& texts, int position, PanelSettings settings) {
  DialogModel dialog(MainDialogTemplate());
  MainMembers members;
  OptionPanel panel(dialog, settings, members);
  dialog.SetCurSel(kIdFormatCombo, position);
  panel.SwitchOutputPanel();
  for (const Control& control : dialog.Controls()) {
    if (control.id == kIdStatic) continue;
    if (control.isList()) {
      for (const std::string& item : control.items) Add(texts, control.id, item);
    } else if (control.kind == ControlKind::CheckBox || control.kind == ControlKind::Button) {
      Add(texts, control.id, control.text);
    }
  }
  return dialog.Get(kIdSecondaryCombo).items;
}

}  // namespace

std::map<int, std::vector<std::string>> EveryPanelText() {
  Texts texts;
  for (int position = 0; position < static_cast<int>(outputFormats.size()); ++position) {
    const int format = outputFormats[position].id;
    PanelSettings settings;
    if (format == kFormatAac || format == kFormatMp4) {
      for (int encoder = FirstListedAacEncoder(); encoder <= LastAacEncoder(); ++encoder)
        for (int mode = 0; mode < kModes; ++mode)
          for (int channels = 0; channels < kChannels; ++channels) {
            settings.AACProfile = encoder;
            settings.MP4TP2 = mode;
            settings.MP4CH = channels;
            Collect(texts, position, settings);
          }
    } else if (format == kFormatWma) {
      for (int codec = 0; codec < kWmaCodecs; ++codec)
        for (const char* mode : kModeTexts)
          for (int channels = 0; channels < kChannels; ++channels) {
            settings.WMAPR = codec;
            settings.WMATP = mode;
            settings.WMACH = channels;
            for (const std::string& rate : Collect(texts, position, settings)) {
              if (std::string* store = WmaRateText(settings, codec)) StorePanelText(*store, rate);
              Collect(texts, position, settings);
            }
          }
    } else if (format == kFormatMp3) {
      for (int mode = 0; mode < kModes; ++mode) {
        settings.MP3TP2 = mode;
        Collect(texts, position, settings);
      }
    } else {
      Collect(texts, position, settings);
    }
  }
  return texts;
}

}  // namespace tavrix
