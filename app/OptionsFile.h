#pragma once
// Where the window's settings come from and go to: the settings file in the current folder,
// with values given by the host (the CLI's --set) read as if the file held them.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Settings.h"

namespace tavrix {

class OptionsFile {
 public:
  explicit OptionsFile(std::string path = kSettingsFile) : path_(std::move(path)) {}

  // A value read as if the file held it under `key`; later ones win.
  void Override(std::string key, std::string value) {
    overrides_.emplace_back(std::move(key), std::move(value));
  }
  // Whether Save writes the file at all.
  void SetWriteOnSave(bool write) { writeOnSave_ = write; }

  void Load(Settings& settings) const;
  // Writes every key (see Settings::Save); false when the file could not be written.
  bool Save(Settings& settings, std::optional<WindowPosition> window, MaximizedSize screen) const;
  // The errno of the last Save that could not write the file; 0 when none failed.
  int saveError() const { return saveError_; }

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::pair<std::string, std::string>> overrides_;
  bool writeOnSave_ = true;
  mutable int saveError_ = 0;
};

}  // namespace tavrix
