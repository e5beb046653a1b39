#pragma once
// Names what a tray test saw sent to the notification area.
#include <string>
#include <vector>

#include "panel/CountIcon.h"
#include "panel/TrayIconPort.h"

namespace tavrix::test {

// "idle", "finished", "count N" (N up to 999) or "other".
inline std::string IconName(const TrayIconImage& icon) {
  const TrayResources& pictures = BuiltInTrayPictures();
  if (icon == *pictures.LoadIcon(kIdleIconId)) return "idle";
  if (icon == *pictures.LoadIcon(kFinishedIconId)) return "finished";
  for (int n = 0; n <= kCountIconMaxCount; ++n)
    if (icon == *MakeCountIcon(n)) return "count " + std::to_string(n);
  return "other";
}

// Each call as "add idle", "modify count 5", "delete"; all carry icon id 140 and the add the tip.
inline std::vector<std::string> SentNames(const RecordingTrayIcon& tray) {
  std::vector<std::string> names;
  for (const RecordingTrayIcon::Sent& s : tray.sent) {
    switch (s.call) {
      case RecordingTrayIcon::Call::Add:
        names.push_back("add " + IconName(s.icon) + " tip " + s.tip);
        break;
      case RecordingTrayIcon::Call::Modify:
        names.push_back("modify " + IconName(s.icon));
        break;
      case RecordingTrayIcon::Call::Delete:
        names.push_back("delete");
        break;
    }
    if (s.iconId != 140) names.back() += " with icon id " + std::to_string(s.iconId);
  }
  return names;
}

}  // namespace tavrix::test
