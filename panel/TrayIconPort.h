#pragma once
// The notification area, as far as the window logic uses it: one icon of the main window, with
// a tooltip, whose mouse messages the host hands to TrayIcon::OnTrayMessage.
#include <string>
#include <vector>

#include "panel/TrayIconImage.h"

namespace tavrix {

class TrayIconPort {
 public:
  virtual ~TrayIconPort() = default;
  // NIM_ADD: shows `icon` with the tooltip `tip`.
  virtual void AddIcon(int iconId, const TrayIconImage& icon, const std::string& tip) = 0;
  // NIM_MODIFY with the icon only.
  virtual void ModifyIcon(int iconId, const TrayIconImage& icon) = 0;
  // NIM_DELETE.
  virtual void DeleteIcon(int iconId) = 0;
};

// Keeps what was sent, in order; for tests and for hosts without a notification area.
class RecordingTrayIcon final : public TrayIconPort {
 public:
  enum class Call { Add, Modify, Delete };
  struct Sent {
    Call call;
    int iconId;
    TrayIconImage icon;  // empty for Delete
    std::string tip;     // Add only
  };
  void AddIcon(int iconId, const TrayIconImage& icon, const std::string& tip) override {
    sent.push_back({Call::Add, iconId, icon, tip});
  }
  void ModifyIcon(int iconId, const TrayIconImage& icon) override {
    sent.push_back({Call::Modify, iconId, icon, {}});
  }
  void DeleteIcon(int iconId) override { sent.push_back({Call::Delete, iconId, {}, {}}); }
  std::vector<Sent> sent;
};

}  // namespace tavrix
