#pragma once
// The output folder browser as Qt's folder dialog.
#include "app/FolderBrowserPort.h"

namespace tavrix {

class QtFolderBrowser final : public FolderBrowserPort {
 public:
  std::optional<std::string> BrowseForFolder(const std::string& title,
                                             const std::string& preselected) override;
};

}  // namespace tavrix
