#pragma once
// The option panel of the main window: the shared option controls re-purposed per output
// format, the panel builders, the change handlers that store every choice in its setting, and
// the general option handlers (output folder, ReplayGain, priority).
#include <functional>
#include <string>

#include "engine/OutputFormat.h"
#include "framework/DialogModel.h"
#include "panel/ChoiceList.h"
#include "panel/MainMembers.h"
#include "panel/PanelSettings.h"
#include "panel/PriorityFollowers.h"

namespace tavrix {

class OptionPanel {
 public:
  using Builder = void (OptionPanel::*)();

  // The window's full data exchange from the controls (false when validation failed).
  using FullExchange = std::function<bool()>;
  // A panel built only to read its lists and ranges has no window to exchange with.
  static bool NoExchange() { return true; }

  // `priority`: who follows the priority list (none for a panel built only to read its lists).
  OptionPanel(DialogModel& dialog, PanelSettings& settings, MainMembers& members,
              PriorityPort& priority = NoPriorityFollowers(), FullExchange fullExchange = NoExchange)
      : dialog_(dialog),
        settings_(settings),
        members_(members),
        priority_(priority),
        fullExchange_(std::move(fullExchange)) {}
  OptionPanel(const OptionPanel&) = delete;
  OptionPanel& operator=(const OptionPanel&) = delete;

  DialogModel& dialog() { return dialog_; }
  PanelSettings& settings() { return settings_; }
  MainMembers& members() { return members_; }

  // A notification of the main window; false when the panel does not handle it.
  bool OnCommand(int id, int code);

  // The OutputFormatId of the entry selected in 1003.
  int CurrentFormat() const;

  // Shows, hides, enables and labels the controls for the selected format, then builds its
  // panel. A format id outside the format list changes nothing.
  void SwitchOutputPanel();
  // Runs the builder of the selected format again.
  void Rebuild();
  // The builder of a format id; nullptr outside the format list.
  static Builder BuilderFor(int formatId);

  void BuildMp3Panel();
  void BuildMp2Panel();
  void BuildOggPanel();
  void BuildMpcPanel();
  void BuildApePanel();
  void BuildFlacPanel();
  void BuildWvPanel();
  void BuildOfrPanel();
  void BuildTtaPanel();
  void BuildWavPanel();
  void BuildAacPanel();
  void BuildWmaPanel();
  void BuildOpusPanel();

  // SelectChannelMode for this panel: under the WMA codec WMSP9 a missing code is kept.
  void SelectChannelMode(int& code);

  // General options.
  void ApplySourceFolderCheck();  // 1016: the output folder box is enabled while it is clear
  void ApplyReplayGainChoice();   // 1027: the gain box is enabled unless ReplayGain is off
  void OnPriorityChange();        // 1020
  void OnValueBoxFocusLost();     // 1039: a full exchange; on failure the focus goes back

 private:
  // Shared steps of the builders.
  void ShowControls(unsigned controls, bool show);
  void FixPass(int item);  // select the item of 1051 and disable it
  void FreePass();         // select WMA2P in 1051 (no clamping) and enable it
  void SetTip(int id, const char* text) { dialog_.UpdateTipText(id, text); }
  void SetValueBox(int low, int high, int position, int textLimit);
  void BuildFixedPanel(int formatId);

  // AAC families.
  void BuildFaacPanel();
  void BuildItunesPanel();
  void BuildNeroPanel();
  void BuildWinampPanel();

  // WMA codecs.
  void BuildWma8Panel();
  void BuildWma9StdPanel();
  void BuildWma9ProPanel();
  void BuildWmsp9Panel();
  void BuildWma9LslPanel();
  void FillWmaChannels(ChoiceItems items);
  void FillWmaModes(ChoiceItems items);
  void FillWmaRates(ChoiceItems items);
  void FillWmaCbrBitrates(bool wma9Standard);
  void FinishWmaPanel();

  DialogModel& dialog_;
  PanelSettings& settings_;
  MainMembers& members_;
  PriorityPort& priority_;
  FullExchange fullExchange_;
};

// The option controls that panels show and hide, as bits.
enum PanelControl : unsigned {
  kPanelPrimary = 1u << 0,    // 1047
  kPanelSecondary = 1u << 1,  // 1048
  kPanelEncoder = 1u << 2,    // 1050
  kPanelValue = 1u << 3,      // 1039
  kPanelExtra = 1u << 4,      // 1044
  kPanelSpin = 1u << 5,       // 1043
  kPanelOption = 1u << 6,     // 1010
};

}  // namespace tavrix
