#pragma once
// What the main window lends the advanced options dialog: the settings it edits and the
// rebuild of the option panel.
#include "app/Settings.h"
#include "panel/AdvancedOptions.h"
#include "panel/OptionPanel.h"

namespace tavrix {

class MainAdvancedOptions final : public AdvancedSettingsPort {
 public:
  MainAdvancedOptions(Settings& settings, OptionPanel& panel) : settings_(settings), panel_(panel) {}

  AdvancedOptions ReadAdvancedOptions() const override;
  void WriteAdvancedOptions(const AdvancedOptions& options) override;
  void SwitchOutputPanel() override { panel_.SwitchOutputPanel(); }

 private:
  Settings& settings_;
  OptionPanel& panel_;
};

}  // namespace tavrix
