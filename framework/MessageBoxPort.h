#pragma once
// Message boxes, shown by whoever hosts the dialogs (the Qt view, the CLI, a test).
#include <string>
#include <vector>

namespace tavrix {

// Message box type bits, as the system's.
enum MessageBoxType : unsigned {
  kMbOk = 0x00,
  kMbIconError = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconExclamation = 0x30,
  kMbIconInformation = 0x40,
};

class MessageBoxPort {
 public:
  virtual ~MessageBoxPort() = default;
  // Shows `text` and returns the button pressed (kIdOk for a plain box). An empty caption means
  // the program's own title.
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned type) = 0;
};

// Keeps every text shown; for tests and for hosts without a screen that print them later.
class RecordingMessageBox final : public MessageBoxPort {
 public:
  int MessageBox(const std::string& text, const std::string&, unsigned) override {
    texts.push_back(text);
    return 1;
  }
  std::vector<std::string> texts;
};

}  // namespace tavrix
