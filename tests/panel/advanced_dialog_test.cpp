// The advanced options dialog as the main window opens it: the settings go in, OK stores them
// and takes effect at once, anything else changes nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "aac/BuildAacCommand.h"
#include "engine/OutputFormat.h"
#include "engine/ToolSettings.h"
#include "framework/MainDialogTemplate.h"
#include "panel/AboutDialog.h"
#include "panel/AdvancedDialog.h"
#include "panel/AdvancedDialogTemplate.h"

namespace tavrix {
namespace {

// The window's side: the stored options, the worker's copies and the panel rebuilds.
class FakeAdvancedSettings final : public AdvancedSettingsPort {
 public:
  AdvancedOptions ReadAdvancedOptions() const override { return stored; }
  // Stores the options and passes four of them on to the tool settings, so a command built
  // afterwards already uses them. The counter lets a test tell a refused OK from one that wrote
  // equal values.
  void WriteAdvancedOptions(const AdvancedOptions& options) override {
    stored = options;
    ++writes;
    tools.SetHidden(options.Hidden);
    tools.SetqFAAC(options.qFAAC);
    tools.SetMP4Ext(options.MP4Ext);
    tools.SetAzidGain(options.AzidGain);
    mp4Extension = Mp4ExtensionFor(options.MP4Ext);
  }
  void SwitchOutputPanel() override { ++switches; }

  // In order: hidden, gain, faac quality, MP4 extension, MP4 decoder, hints, minimize to tray. The
  // remaining fields, such as Workers, keep their defaults.
  AdvancedOptions stored{1, "-3", 500, 0, 0, 1, 1};
  std::string mp4Extension = ".mp4";
  ToolSettings tools;
  int writes = 0;
  int switches = 0;
};

// The extension a following AAC-in-MP4 job's result gets.
std::string Mp4ResultName(const ToolSettings& tools) {
  // A minimal faac job in VBR. Only the extension can vary, so "/music/a" becomes "/music/a.mp4"
  // or "/music/a.m4a" depending on the tool settings.
  JobRecord job;
  job.formatId = kFormatMp4;
  job.aacEncoderId = 6;
  job.bitrateMode = kModeVbr;
  job.sourcePath = "/music/a.tmp.wav";
  job.targetBase = "/music/a";
  return BuildAacCommand(job, job.targetBase, tools).resultPath;
}

// The settings outlive each call of Open, so a test can open the dialog twice and see in the
// second run what the first one stored.
class AdvancedDialogTest : public ::testing::Test {
 protected:
  // The dialog switches tooltips on or off only where a tooltip control exists, so the tests of
  // the hint option need one that starts active.
  void SetUp() override {
    mainWindow.CreateToolTip();
    mainWindow.ActivateToolTip(true);
  }
  // Runs the script as the user while the dialog is open. The result is true only when OK was
  // accepted; Cancel, the close box and a refused OK give false.
  bool Open(ScriptedModalRunner::Script script) {
    ScriptedModalRunner runner(std::move(script));
    return OpenAdvancedDialog(settings, mainWindow, runner, messages);
  }

  FakeAdvancedSettings settings;
  DialogModel mainWindow{MainDialogTemplate()};
  RecordingMessageBox messages;
};

TEST_F(AdvancedDialogTest, ShowsTheSettings) {
  Open([](CDialog& d) {
    const DialogModel& m = d.model();
    EXPECT_EQ(m.Caption(), "Доп. настройка");
    EXPECT_EQ(m.GetCheck(kIdHiddenCheck), 1);
    EXPECT_EQ(m.GetWindowText(kIdAzidGainEdit), "-3");
    EXPECT_EQ(m.Get(kIdAzidGainEdit).textLimit, 5);
    EXPECT_EQ(m.GetWindowText(kIdFaacQualityEdit), "500");
    EXPECT_EQ(m.GetWindowText(kIdMp4ExtCombo), "MP4");
    EXPECT_EQ(m.GetWindowText(kIdMp4DecoderCombo), "FAAD");
    EXPECT_EQ(m.GetCheck(kIdShowHintCheck), 1);
    EXPECT_EQ(m.GetCheck(kIdMinTrayCheck), 1);
  });
}

TEST_F(AdvancedDialogTest, OkWithM4aMakesTheFollowingResultsEndInM4a) {
  // Fixes the starting point, so that the new extension below can only come from the dialog.
  ASSERT_EQ(Mp4ResultName(settings.tools), "/music/a.mp4");
  const bool ok = Open([](CDialog& d) {
    d.model().UserSelect(kIdMp4ExtCombo, 1);
    d.model().UserCommand(kIdOk);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(settings.stored.MP4Ext, 1);
  EXPECT_EQ(settings.mp4Extension, ".m4a");
  EXPECT_EQ(Mp4ResultName(settings.tools), "/music/a.m4a");
  // The panel is rebuilt once for an accepted OK.
  EXPECT_EQ(settings.switches, 1);
}

TEST_F(AdvancedDialogTest, OkStoresEveryField) {
  Open([](CDialog& d) {
    DialogModel& m = d.model();
    m.UserClick(kIdHiddenCheck);
    m.UserSetText(kIdAzidGainEdit, "+2.5");
    m.UserSetText(kIdFaacQualityEdit, "10");
    m.UserSelect(kIdMp4DecoderCombo, 1);
    m.UserClick(kIdMinTrayCheck);
    m.UserCommand(kIdOk);
  });
  // Compares all the fields, so the extension and the hints, which the script leaves alone, are
  // checked to be unchanged.
  EXPECT_EQ(settings.stored, (AdvancedOptions{0, "+2.5", 10, 0, 1, 1, 0}));
  EXPECT_EQ(settings.tools.Hidden(), 0);
  EXPECT_EQ(settings.tools.qFAAC(), 10);
  EXPECT_EQ(settings.tools.AzidGain(), "+2.5");
  EXPECT_TRUE(mainWindow.ToolTipActive());
}

TEST_F(AdvancedDialogTest, TheWorkersEditShowsAndStoresTheSetting) {
  settings.stored.Workers = 4;
  Open([](CDialog& d) {
    DialogModel& m = d.model();
    EXPECT_EQ(m.GetWindowText(kIdWorkersEdit), "4");
    // 0 is the lower end of the accepted range from 0 to 64, so it has to be stored and not taken
    // for a missing value.
    m.UserSetText(kIdWorkersEdit, "0");
    m.UserCommand(kIdOk);
  });
  EXPECT_EQ(settings.stored.Workers, 0);
}

// The library options: the tree kept under the output folder, and what to do with a result that is
// there already ("Заменять" 0, "Пропускать" 1).
TEST_F(AdvancedDialogTest, TheTreeAndExistingResultChoicesShowAndStoreTheirSettings) {
  // Set here so that the test does not depend on the defaults of these two fields.
  settings.stored.KeepTree = 0;
  settings.stored.IfExists = 0;
  Open([](CDialog& d) {
    DialogModel& m = d.model();
    EXPECT_EQ(m.Get(kIdKeepTreeCheck).text, "Сохранять структуру каталогов");
    EXPECT_EQ(m.GetCheck(kIdKeepTreeCheck), 0);
    EXPECT_EQ(m.Get(kIdIfExistsCombo).items, (std::vector<std::string>{"Заменять", "Пропускать"}));
    EXPECT_EQ(m.GetWindowText(kIdIfExistsCombo), "Заменять");
    // A click toggles the check, so 0 becomes 1.
    m.UserClick(kIdKeepTreeCheck);
    m.UserSelect(kIdIfExistsCombo, 1);
    m.UserCommand(kIdOk);
  });
  EXPECT_EQ(settings.stored.KeepTree, 1);
  EXPECT_EQ(settings.stored.IfExists, 1);

  // A stored value outside the list shows no choice; OK keeps it off the list as -1, which skips:
  // an unknown choice never replaces a result.
  settings.stored.IfExists = 7;
  Open([](CDialog& d) {
    EXPECT_EQ(d.model().GetCurSel(kIdIfExistsCombo), -1);
    EXPECT_EQ(d.model().GetCheck(kIdKeepTreeCheck), 1);
    d.model().UserCommand(kIdOk);
  });
  EXPECT_EQ(settings.stored.IfExists, -1);
}

TEST_F(AdvancedDialogTest, ClearingHintsSwitchesTheMainWindowsTooltipsOff) {
  Open([](CDialog& d) {
    d.model().UserClick(kIdShowHintCheck);
    d.model().UserCommand(kIdOk);
  });
  EXPECT_FALSE(mainWindow.ToolTipActive());
  // The dialog reopens with the hints stored as off, so the same click turns them on again.
  Open([](CDialog& d) {
    d.model().UserClick(kIdShowHintCheck);
    d.model().UserCommand(kIdOk);
  });
  EXPECT_TRUE(mainWindow.ToolTipActive());
}

TEST_F(AdvancedDialogTest, WithoutATooltipControlNoneIsCreated) {
  // Uses its own window because the fixture's already has a tooltip control. The stored hint
  // option is 1, so OK asks for tooltips, yet none may be created for it.
  DialogModel plain{MainDialogTemplate()};
  ScriptedModalRunner runner([](CDialog& d) { d.model().UserCommand(kIdOk); });
  EXPECT_TRUE(OpenAdvancedDialog(settings, plain, runner, messages));
  EXPECT_FALSE(plain.HasToolTip());
}

// Edits every field, then leaves the dialog without OK.
void EditAll(CDialog& d) {
  // Each value is valid and differs from the stored one, so a field that leaked through Cancel
  // would show up in the comparison.
  DialogModel& m = d.model();
  m.UserClick(kIdHiddenCheck);
  m.UserSetText(kIdAzidGainEdit, "7");
  m.UserSetText(kIdFaacQualityEdit, "100");
  m.UserSelect(kIdMp4ExtCombo, 1);
  m.UserSelect(kIdMp4DecoderCombo, 1);
  m.UserClick(kIdShowHintCheck);
  m.UserClick(kIdMinTrayCheck);
}

TEST_F(AdvancedDialogTest, CancelAfterEditingChangesNothing) {
  const AdvancedOptions before = settings.stored;
  // Leaves once through Cancel and once by letting the script end with the dialog still open. Both
  // rounds start from the same stored options.
  for (const bool esc : {true, false}) {
    const bool ok = Open([esc](CDialog& d) {
      EditAll(d);
      if (esc) d.model().UserCommand(kIdCancel);  // otherwise the close box
    });
    EXPECT_FALSE(ok);
  }
  EXPECT_EQ(settings.stored, before);
  EXPECT_EQ(settings.writes, 0);
  EXPECT_EQ(settings.switches, 0);
  EXPECT_TRUE(mainWindow.ToolTipActive());
  // The tool settings are checked through a job's result name, as a changed extension could reach
  // them without a write of the options.
  EXPECT_EQ(Mp4ResultName(settings.tools), "/music/a.mp4");
}

struct RefusedCase {
  const char* name;
  int control;
  const char* text;
  const char* prompt;
};

// The numbers lie just outside their ranges: 9 and 501 around 10 to 500, -1 and 65 around 0 to 64.
// Text that is no number gets a prompt without a range.
const RefusedCase kRefusedCases[] = {
    {"SixCharacterGain", kIdAzidGainEdit, "123456", "Введите не более 5 символов."},
    {"QualityNine", kIdFaacQualityEdit, "9", "Введите целое число от 10 до 500."},
    {"QualityAbove500", kIdFaacQualityEdit, "501", "Введите целое число от 10 до 500."},
    {"QualityNotANumber", kIdFaacQualityEdit, "высокое", "Введите целое число."},
    {"WorkersAbove64", kIdWorkersEdit, "65", "Введите целое число от 0 до 64."},
    {"WorkersNegative", kIdWorkersEdit, "-1", "Введите целое число от 0 до 64."},
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

// Combines the fixture with a parameter, so the refused cases can use the same Open and settings.
class AdvancedRefusedTest : public AdvancedDialogTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(AdvancedRefusedTest, OkShowsThePromptAndKeepsTheDialogOpen) {
  const RefusedCase& c = GetParam();
  const bool ok = Open([&c](CDialog& d) {
    // Pasted text is not held back by the edit's limit.
    d.model().SetWindowText(c.control, c.text);
    d.model().UserCommand(kIdOk);
    EXPECT_FALSE(d.Ended());
    // The focus goes to the refused control, so the user can correct it at once.
    EXPECT_EQ(d.model().GetFocus(), c.control);
  });
  EXPECT_FALSE(ok);
  // Exactly one prompt, although the other fields were submitted along with the refused one.
  EXPECT_EQ(messages.texts, (std::vector<std::string>{c.prompt}));
  EXPECT_EQ(settings.writes, 0);
  EXPECT_EQ(settings.switches, 0);
}

TEST_P(AdvancedRefusedTest, AValidValueThenIsAccepted) {
  const RefusedCase& c = GetParam();
  const bool ok = Open([&c](CDialog& d) {
    d.model().SetWindowText(c.control, c.text);
    d.model().UserCommand(kIdOk);
    // "12" suits each control in the table: it has at most 5 characters and lies within both 10 to
    // 500 and 0 to 64.
    d.model().SetWindowText(c.control, "12");
    d.model().UserCommand(kIdOk);
  });
  EXPECT_TRUE(ok);
  // One write for two OKs, because the refused one stored nothing.
  EXPECT_EQ(settings.writes, 1);
}

INSTANTIATE_TEST_SUITE_P(Values, AdvancedRefusedTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvancedDialogTest, TypingIntoTheGainStopsAtFiveCharacters) {
  Open([](CDialog& d) {
    // Typed text obeys the edit's limit of 5, so the sixth character is dropped and OK has nothing
    // to refuse. SetWindowText in the refused cases goes past that limit.
    d.model().UserSetText(kIdAzidGainEdit, "123456");
    d.model().UserCommand(kIdOk);
  });
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(settings.stored.AzidGain, "12345");
}

TEST_F(AdvancedDialogTest, AStoredExtensionOutsideTheListIsStoredAsMinusOneAndMeansM4a) {
  settings.stored.MP4Ext = 5;
  settings.stored.MP4DEC = 7;
  // The tool settings start at .mp4, so the .m4a at the end has to come from this OK.
  settings.tools.SetMP4Ext(0);
  Open([](CDialog& d) {
    EXPECT_EQ(d.model().GetCurSel(kIdMp4ExtCombo), -1);
    EXPECT_EQ(d.model().GetWindowText(kIdMp4ExtCombo), "");
    d.model().UserCommand(kIdOk);
  });
  // Neither 5 nor 7 is in its list, so the combo has no selection, and its index -1 is what gets
  // stored. As -1 is not 0, the extension becomes .m4a.
  EXPECT_EQ(settings.stored.MP4Ext, -1);
  EXPECT_EQ(settings.stored.MP4DEC, -1);
  EXPECT_EQ(settings.mp4Extension, ".m4a");
  EXPECT_EQ(Mp4ResultName(settings.tools), "/music/a.m4a");
}

TEST(AdvancedOptions, OnlyZeroMeansMp4) {
  EXPECT_EQ(Mp4ExtensionFor(0), ".mp4");
  // Negative and large values behave like 1, so a damaged setting still gives a usable extension.
  for (int v : {1, -1, 2, 100}) EXPECT_EQ(Mp4ExtensionFor(v), ".m4a") << v;
}

TEST(AboutDialog, ShowsTheNameAndVersionAndExchangesNothing) {
  RecordingMessageBox messages;
  // Counts the script's runs, since the checks inside it would pass unnoticed if the dialog never
  // opened.
  int runs = 0;
  ScriptedModalRunner runner([&runs](CDialog& d) {
    ++runs;
    bool shown = false;
    // Searches the controls by text, so the test does not depend on which one carries the version.
    for (const Control& c : d.model().Controls()) shown = shown || c.text == "TAVRIX v2.4";
    EXPECT_TRUE(shown);
    d.model().UserCommand(kIdOk);
    EXPECT_TRUE(d.Ended());
  });
  OpenAboutDialog(runner, messages);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
}  // namespace tavrix
