#include "app/MainAdvancedOptions.h"

namespace tavrix {

AdvancedOptions MainAdvancedOptions::ReadAdvancedOptions() const {
  AdvancedOptions options;
  options.Hidden = settings_.Hidden;
  options.AzidGain = settings_.AzidGain;
  options.qFAAC = settings_.qFAAC;
  options.MP4Ext = settings_.MP4Ext;
  options.MP4DEC = settings_.MP4DEC;
  options.ShowHint = settings_.ShowHint;
  options.MINTRAY = settings_.MINTRAY;
  options.Workers = settings_.Workers;
  options.KeepTree = settings_.KeepTree;
  options.IfExists = settings_.IfExists;
  return options;
}

void MainAdvancedOptions::WriteAdvancedOptions(const AdvancedOptions& options) {
  settings_.SetHidden(options.Hidden);
  settings_.SetAzidGain(options.AzidGain);
  settings_.SetqFAAC(options.qFAAC);
  settings_.SetMP4Ext(options.MP4Ext);  // mp4Extension follows
  settings_.MP4DEC = options.MP4DEC;
  settings_.ShowHint = options.ShowHint;
  settings_.MINTRAY = options.MINTRAY;
  settings_.Workers = options.Workers;
  settings_.KeepTree = options.KeepTree;
  settings_.IfExists = options.IfExists;
}

}  // namespace tavrix
