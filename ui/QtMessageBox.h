#pragma once
// Message boxes as QMessageBox, over the window the user works in.
#include "framework/MessageBoxPort.h"

namespace tavrix {

inline constexpr const char* kProgramTitle = "TAVRIX";

class QtMessageBox final : public MessageBoxPort {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
};

}  // namespace tavrix
