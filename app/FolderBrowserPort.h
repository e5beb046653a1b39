#pragma once
// The folder browser the "Обзор" button opens.
#include <optional>
#include <string>

namespace tavrix {

class FolderBrowserPort {
 public:
  virtual ~FolderBrowserPort() = default;
  // Lets the user pick a file-system folder, with `preselected` chosen at the start. Nothing
  // when the user cancels or no path can be had for the choice.
  virtual std::optional<std::string> BrowseForFolder(const std::string& title,
                                                     const std::string& preselected) = 0;
};

// No screen: the user never picks anything.
class NoFolderBrowser final : public FolderBrowserPort {
 public:
  std::optional<std::string> BrowseForFolder(const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

}  // namespace tavrix
