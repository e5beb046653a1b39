/*
 * Moves values between a dialog's controls and member variables, in the direction fixed when the
 * exchange object is built. Each transfer goes through Prepare, which remembers the control, so a
 * check that follows applies to the control exchanged just before it. The first Fail blocks the
 * later transfers and checks, so the order of calls decides which error the user sees.
 */
#include "framework/DataExchange.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace tavrix {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsSpace(char c) {
  return IsBlank(c) || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::size_t CharacterCount(const std::string& text) {
  std::size_t n = 0;
  // UTF-8 continuation bytes (10xxxxxx) are skipped, so a Cyrillic letter of two bytes counts as
  // one character.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::string FormatRangePrompt(int minValue, int maxValue) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, kPromptIntegerRange, minValue, maxValue);
  return buffer;
}

std::string FormatMaxCharsPrompt(int count) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, kPromptMaxChars, count);
  return buffer;
}

bool ParseExchangeInt(const std::string& text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const char first = i < text.size() ? text[i] : '\0';
  // The number itself, read like strtol: white space, a sign, digits; a value beyond 32 bits
  // stops at the nearest limit.
  std::size_t p = i;
  while (p < text.size() && IsSpace(text[p])) ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
  const std::size_t digits = p;
  long long v = 0;
  // Capping at 2147483648 keeps v * 10 within 64 bits however many digits follow, and still lets
  // "-2147483648" through exactly; the same digits without a sign end at 2147483647.
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
    v = std::min<long long>(v * 10 + (text[p] - '0'), static_cast<long long>(INT32_MAX) + 1);
  std::size_t end = p > digits ? p : i;  // no digits: nothing was read
  if (negative) v = -v;
  v = std::clamp<long long>(v, INT32_MIN, INT32_MAX);
  // A zero that does not start with '0' counts as no number ("-0" included).
  if (v == 0 && first != '0') return false;
  while (end < text.size() && IsBlank(text[end])) ++end;
  // Text left after the number and its blanks rejects the whole input: "12 " gives 12, "12 3" and
  // "12a" fail with `value` untouched.
  if (end != text.size()) return false;
  value = static_cast<int>(v);
  return true;
}

DataExchange::DataExchange(DialogModel& dialog, MessageBoxPort& messages, bool saveAndValidate)
    : dialog_(dialog), messages_(messages), save_(saveAndValidate) {}

// Records the id even when the dialog lacks that control; the transfer is then skipped and the
// member keeps its value.
bool DataExchange::Prepare(int id) {
  if (failed_) return false;
  lastControl_ = id;
  return dialog_.HasControl(id);
}

void DataExchange::Fail(const std::string& prompt) {
  if (failed_) return;
  messages_.MessageBox(prompt, "", kMbIconExclamation);
  if (lastControl_ != 0) dialog_.SetFocus(lastControl_);
  failed_ = true;
}

void DataExchange::Control(int id) {
  Prepare(id);
}

void DataExchange::Text(int id, int& value) {
  if (!Prepare(id)) return;
  if (!save_) {
    const std::string text = std::to_string(value);
    // Like the framework, an unchanged text is not set again (no EN_CHANGE).
    if (dialog_.GetWindowText(id) != text) dialog_.SetWindowText(id, text);
    return;
  }
  int parsed = 0;
  if (!ParseExchangeInt(dialog_.GetWindowText(id), parsed)) {
    Fail(kPromptInteger);
    return;
  }
  value = parsed;
}

void DataExchange::Text(int id, std::string& value) {
  if (!Prepare(id)) return;
  if (!save_) {
    if (dialog_.GetWindowText(id) != value) dialog_.SetWindowText(id, value);
    return;
  }
  value = dialog_.GetWindowText(id);
}

// A load with an index outside the list clears the selection, and a save without a selection
// stores -1.
void DataExchange::CBIndex(int id, int& index) {
  if (!Prepare(id)) return;
  if (save_)
    index = dialog_.GetCurSel(id);
  else
    dialog_.SetCurSel(id, index);
}

void DataExchange::LBIndex(int id, int& index) {
  CBIndex(id, index);
}

void DataExchange::Check(int id, int& state) {
  if (!Prepare(id)) return;
  if (save_)
    state = dialog_.GetCheck(id);
  else
    dialog_.SetCheck(id, state);
}

void DataExchange::MinMaxInt(int value, int minValue, int maxValue) {
  // Text has already stored the number when this check runs, so a rejected value stays in the
  // member.
  if (failed_ || !save_) return;
  if (value < minValue || value > maxValue) Fail(FormatRangePrompt(minValue, maxValue));
}

void DataExchange::MaxChars(const std::string& value, int count) {
  if (failed_) return;
  if (save_) {
    if (CharacterCount(value) > static_cast<std::size_t>(count)) Fail(FormatMaxCharsPrompt(count));
    return;
  }
  if (dialog_.Get(lastControl_).kind == ControlKind::Edit) dialog_.LimitText(lastControl_, count);
}

}  // namespace tavrix
