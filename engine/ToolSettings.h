#pragma once
// The settings the worker reads at the moment a step runs. The window thread writes them (at
// start-up and from the advanced dialog and the priority list); every access is safe across the
// two threads.
#include <atomic>
#include <mutex>
#include <string>

namespace tavrix {

class ToolSettings {
 public:
  int Hidden() const { return hidden_.load(); }
  int Priority() const { return priority_.load(); }
  int qFAAC() const { return qFaac_.load(); }
  int MP4Ext() const { return mp4Ext_.load(); }
  int itunesMajorVersion() const { return itunesMajorVersion_.load(); }
  // ".m4a" when MP4Ext is nonzero, otherwise ".mp4".
  std::string mp4Extension() const { return MP4Ext() != 0 ? ".m4a" : ".mp4"; }
  std::string AzidGain() const { return Locked(azidGain_); }
  std::string wm8eutilPath() const { return Locked(wm8eutilPath_); }
  std::string wmaScriptPath() const { return Locked(wmaScriptPath_); }
  std::string wmaScriptCommand() const { return Locked(wmaScriptCommand_); }

  void SetHidden(int v) { hidden_.store(v); }
  void SetPriority(int v) { priority_.store(v); }
  void SetqFAAC(int v) { qFaac_.store(v); }
  void SetMP4Ext(int v) { mp4Ext_.store(v); }
  void SetItunesMajorVersion(int v) { itunesMajorVersion_.store(v); }
  void SetAzidGain(std::string v) { Store(azidGain_, std::move(v)); }
  void SetWm8eutilPath(std::string v) { Store(wm8eutilPath_, std::move(v)); }
  void SetWmaScriptPath(std::string v) { Store(wmaScriptPath_, std::move(v)); }
  void SetWmaScriptCommand(std::string v) { Store(wmaScriptCommand_, std::move(v)); }

 private:
  std::string Locked(const std::string& s) const {
    std::lock_guard lock(mutex_);
    return s;
  }
  void Store(std::string& s, std::string v) {
    std::lock_guard lock(mutex_);
    s = std::move(v);
  }

  std::atomic<int> hidden_{0};
  std::atomic<int> priority_{1};
  std::atomic<int> qFaac_{500};
  std::atomic<int> mp4Ext_{0};
  std::atomic<int> itunesMajorVersion_{0};
  mutable std::mutex mutex_;
  std::string azidGain_;
  std::string wm8eutilPath_ = "WM8EUTIL.exe";
  std::string wmaScriptPath_ = "WMCmd.vbs";
  std::string wmaScriptCommand_ = "cscript.exe \"WMCmd.vbs\"";
};

}  // namespace tavrix
