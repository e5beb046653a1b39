#pragma once
// Data exchange and validation between a dialog's controls and the window logic's members.
// Loading puts the values into the controls; saving reads them back and validates. The first
// failure shows the framework's prompt, leaves the focus on the offending control and makes
// every later call of the same exchange do nothing.
#include <string>

#include "framework/DialogModel.h"
#include "framework/MessageBoxPort.h"

namespace tavrix {

inline constexpr const char* kPromptInteger = "Введите целое число.";
inline constexpr const char* kPromptIntegerRange = "Введите целое число от %d до %d.";
inline constexpr const char* kPromptMaxChars = "Введите не более %d символов.";

class DataExchange {
 public:
  DataExchange(DialogModel& dialog, MessageBoxPort& messages, bool saveAndValidate);

  bool saveAndValidate() const { return save_; }
  bool failed() const { return failed_; }

  // DDX_Control: attaches a control object; here it only names the control for the checks.
  void Control(int id);
  // An integer in an edit: written in decimal, read back as a whole signed number (blanks
  // around it allowed); anything else fails with kPromptInteger.
  void Text(int id, int& value);
  // A text in an edit.
  void Text(int id, std::string& value);
  // The selected index of a list (-1 for none).
  void CBIndex(int id, int& index);
  void LBIndex(int id, int& index);
  // The check state of a check box.
  void Check(int id, int& state);

  // Validation of the value last exchanged (only when saving): fails with kPromptIntegerRange.
  void MinMaxInt(int value, int minValue, int maxValue);
  // Fails with kPromptMaxChars when saving a longer text; when loading, limits the last edit.
  void MaxChars(const std::string& value, int count);

  // Shows `prompt` and fails on the last control exchanged.
  void Fail(const std::string& prompt);

 private:
  bool Prepare(int id);

  DialogModel& dialog_;
  MessageBoxPort& messages_;
  bool save_;
  bool failed_ = false;
  int lastControl_ = 0;
};

// The prompts with their numbers filled in.
std::string FormatRangePrompt(int minValue, int maxValue);
std::string FormatMaxCharsPrompt(int count);
// The integer rule of the exchange: optional blanks and tabs, a signed decimal number, optional
// blanks and tabs, nothing else. False when the text is not such a number.
bool ParseExchangeInt(const std::string& text, int& value);

}  // namespace tavrix
