/*
 * Checks how DataExchange moves values between dialog controls and variables, and how it validates
 * them. The last constructor argument sets the direction: true saves from the controls into the
 * variables, false loads the variables into the controls. A test prepares the model, makes the
 * exchange calls in order and then looks at the variables, the recorded messages and the focus.
 * The calls made on one object share its failure state, so a further round after a failure needs a
 * new object.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "TestDialog.h"
#include "framework/DataExchange.h"

namespace tavrix::test {
namespace {

struct IntCase {
  const char* text;
  bool ok;
  // Compared only for rows with `ok` set; in the others the 0 is filler.
  int value;
};
std::ostream& operator<<(std::ostream& os, const IntCase& c) {
  return os << '"' << c.text << '"';
}

const IntCase kIntCases[] = {
    {"42", true, 42},
    {" 42 ", true, 42},
    {"\t-5", true, -5},
    {"+7", true, 7},
    {"0", true, 0},
    {"007", true, 7},
    {"", false, 0},
    {"  ", false, 0},
    {"abc", false, 0},
    {"12abc", false, 0},
    {"1 2", false, 0},
    {"-", false, 0},
    {"-0", false, 0},                   // a zero that does not start with '0' counts as no number
    {"99999999999", true, 2147483647},  // stops at the largest value
    {"-99999999999", true, -2147483647 - 1},
};

class ExchangeInt : public testing::TestWithParam<IntCase> {};

TEST_P(ExchangeInt, ReadsWholeSignedNumbersOnly) {
  const IntCase& c = GetParam();
  DialogModel model(kTestDialog);
  RecordingMessageBox messages;
  model.SetWindowText(kEdit, c.text);
  // A start value that no row yields, so an overwritten variable is noticed even if a failed read
  // stored 0.
  int value = -1234;
  DataExchange dx(model, messages, true);
  dx.Text(kEdit, value);
  EXPECT_EQ(!dx.failed(), c.ok);
  if (c.ok) {
    EXPECT_EQ(value, c.value);
    EXPECT_TRUE(messages.texts.empty());
  } else {
    EXPECT_EQ(value, -1234);  // the member keeps its value
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Введите целое число."});
    EXPECT_EQ(model.GetFocus(), kEdit);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExchangeInt, testing::ValuesIn(kIntCases));

struct ValidationCase {
  const char* name;
  const char* text;
  int low, high;
  const char* prompt;  // nullptr: valid
};
std::ostream& operator<<(std::ostream& os, const ValidationCase& c) {
  return os << c.name;
}

const ValidationCase kRangeCases[] = {
    {"inside", "100", 10, 500, nullptr},
    {"at the low end", "10", 10, 500, nullptr},
    {"at the high end", "500", 10, 500, nullptr},
    {"above", "501", 10, 500, "Введите целое число от 10 до 500."},
    {"below", "9", 10, 500, "Введите целое число от 10 до 500."},
    {"negative range", "-13", -12, 12, "Введите целое число от -12 до 12."},
};

class ExchangeRange : public testing::TestWithParam<ValidationCase> {};

TEST_P(ExchangeRange, OutsideTheRangeShowsThePromptAndKeepsTheFocus) {
  const ValidationCase& c = GetParam();
  DialogModel model(kTestDialog);
  RecordingMessageBox messages;
  // The focus starts on another control, so the valid rows prove that it is left alone and the
  // failing ones that it moves to the edit.
  model.SetFocus(kCombo);
  model.SetWindowText(kEdit, c.text);
  int value = 0;
  DataExchange dx(model, messages, true);
  dx.Text(kEdit, value);
  // MinMaxInt gets no control id, yet a failure puts the focus on kEdit: the check applies to the
  // control exchanged just before, so it has to follow that control's Text call directly.
  dx.MinMaxInt(value, c.low, c.high);
  if (c.prompt == nullptr) {
    EXPECT_FALSE(dx.failed());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(model.GetFocus(), kCombo);
  } else {
    EXPECT_TRUE(dx.failed());
    EXPECT_EQ(messages.texts, std::vector<std::string>{c.prompt});
    EXPECT_EQ(model.GetFocus(), kEdit);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExchangeRange, testing::ValuesIn(kRangeCases), [](const auto& info) {
  // googletest accepts only letters, digits and underscores in these names, so "at the low end"
  // becomes at_the_low_end.
  std::string name = info.param.name;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
});

TEST(DataExchange, LongTextShowsTheLengthPrompt) {
  DialogModel model(kTestDialog);
  RecordingMessageBox messages;
  model.SetWindowText(kOtherEdit, "123456");
  std::string text;
  DataExchange dx(model, messages, true);
  dx.Text(kOtherEdit, text);
  dx.MaxChars(text, 5);
  EXPECT_TRUE(dx.failed());
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Введите не более 5 символов."});
  EXPECT_EQ(model.GetFocus(), kOtherEdit);

  // Five characters pass, also when they take more bytes.
  model.SetWindowText(kOtherEdit, "дБдБд");
  // A second object is needed because the first one has failed and would skip the calls. The five
  // Cyrillic letters take 10 bytes in UTF-8 and still pass a limit of 5.
  DataExchange again(model, messages, true);
  again.Text(kOtherEdit, text);
  again.MaxChars(text, 5);
  EXPECT_FALSE(again.failed());
}

TEST(DataExchange, FirstFailureStopsTheExchange) {
  DialogModel model(kTestDialog);
  RecordingMessageBox messages;
  model.SetWindowText(kEdit, "x");
  model.SetWindowText(kOtherEdit, "also bad");
  model.SetCurSel(kCombo, 2);
  // index starts at -1 while the list has item 2 selected, so a CBIndex call that still took
  // effect would show.
  int a = 0, b = 0, index = -1;
  DataExchange dx(model, messages, true);
  dx.Text(kEdit, a);
  dx.Text(kOtherEdit, b);
  dx.MinMaxInt(b, 0, 1);
  dx.CBIndex(kCombo, index);
  EXPECT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(model.GetFocus(), kEdit);
  EXPECT_EQ(index, -1);  // nothing after the failure was exchanged
}

TEST(DataExchange, LoadingPutsTheValuesIntoTheControls) {
  DialogModel model(kTestDialog);
  RecordingMessageBox messages;
  NotificationLog log(model);
  int number = -5, index = 1, check = 1;
  std::string text = "./";
  DataExchange dx(model, messages, false);
  dx.Text(kEdit, number);
  dx.CBIndex(kCombo, index);
  dx.Check(kCheck, check);
  dx.Text(kOtherEdit, text);
  dx.MaxChars(text, 5);
  dx.MinMaxInt(number, 0, 1);  // validation only checks when saving
  EXPECT_FALSE(dx.failed());
  EXPECT_EQ(model.GetWindowText(kEdit), "-5");
  EXPECT_EQ(model.GetCurSel(kCombo), 1);
  EXPECT_EQ(model.GetCheck(kCheck), 1);
  EXPECT_EQ(model.GetWindowText(kOtherEdit), "./");
  // When loading, MaxChars sets the limit of the edit instead of checking the text.
  EXPECT_EQ(model.Get(kOtherEdit).textLimit, 5);
  EXPECT_EQ(log.entries.size(), 2u);  // EN_CHANGE of both edits

  // An unchanged text is not written again.
  DataExchange same(model, messages, false);
  same.Text(kEdit, number);
  // SetWindowText reports EN_CHANGE even for an equal text, so a count that stays at 2 proves that
  // the exchange compared the texts first.
  EXPECT_EQ(log.entries.size(), 2u);
  EXPECT_TRUE(messages.texts.empty());
}

TEST(DataExchange, SavingReadsTheControlsBack) {
  DialogModel model(kTestDialog);
  RecordingMessageBox messages;
  model.UserSelect(kCombo, 2);
  model.UserClick(kCheck);
  model.UserSetText(kOtherEdit, "/music");
  int index = -1, check = 0;
  std::string text;
  DataExchange dx(model, messages, true);
  dx.CBIndex(kCombo, index);
  dx.Check(kCheck, check);
  dx.Text(kOtherEdit, text);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(check, 1);
  EXPECT_EQ(text, "/music");
}

}  // namespace
}  // namespace tavrix::test
