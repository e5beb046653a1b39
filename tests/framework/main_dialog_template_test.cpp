#include <gtest/gtest.h>

#include <set>

#include "framework/DialogModel.h"
#include "framework/MainDialogTemplate.h"

namespace tavrix {
namespace {

std::vector<std::string> Items(const DialogModel& model, int id) {
  return model.Get(id).items;
}

TEST(MainDialogTemplate, WindowAndFrame) {
  const DialogTemplate& t = MainDialogTemplate();
  EXPECT_EQ(t.id, 102);
  EXPECT_STREQ(t.caption, "Перетащите каталог или файл в окно");
  EXPECT_STREQ(t.fontName, "MS Sans Serif");
  EXPECT_EQ(t.fontSize, 8);
  EXPECT_EQ(t.rect.width, 231);
  EXPECT_EQ(t.rect.height, 226);
  EXPECT_TRUE(t.styles & kDialogAcceptFiles);
  EXPECT_TRUE(t.styles & kDialogMinimizeBox);
  EXPECT_EQ(t.controls.size(), 23u);
}

TEST(MainDialogTemplate, InitialLists) {
  DialogModel model(MainDialogTemplate());
  EXPECT_EQ(Items(model, kIdFormatCombo),
            (std::vector<std::string>{"AAC", "MP4", "APE", "FLAC", "MP2", "MP3", "MPC", "OFR", "OGG", "TTA",
                                      "WAV", "WMA", "WV"}));
  EXPECT_EQ(Items(model, kIdModeCombo), (std::vector<std::string>{"VBR", "CBR", "ABR"}));
  EXPECT_EQ(Items(model, kIdChannelsCombo), (std::vector<std::string>{"Auto", "Mono", "Stereo"}));
  EXPECT_EQ(Items(model, kIdPassCombo), (std::vector<std::string>{"1-pass", "2-pass"}));
  EXPECT_EQ(Items(model, kIdPriorityCombo), (std::vector<std::string>{"Низкая", "Средняя", "Высокая"}));
  const auto gain = Items(model, kIdReplayGainCombo);
  ASSERT_EQ(gain.size(), 6u);
  EXPECT_EQ(gain[0], "Не использовать Replay Gain");
  EXPECT_EQ(gain[2], "Replay Gain Radio [Dither без NS]");
  EXPECT_EQ(gain[5], "Replay Gain Radio (Dither HNS)");
  for (int id : {kIdPrimaryCombo, kIdSecondaryCombo, kIdEncoderCombo, kIdExtraCombo, kIdLogList})
    EXPECT_TRUE(Items(model, id).empty()) << id;
  // Nothing is selected until the settings are loaded.
  EXPECT_EQ(model.GetCurSel(kIdFormatCombo), -1);
}

TEST(MainDialogTemplate, HiddenControlsAndStyles) {
  DialogModel model(MainDialogTemplate());
  std::set<int> hidden;
  for (const Control& c : model.Controls())
    if (!c.visible) hidden.insert(c.id);
  EXPECT_EQ(hidden,
            (std::set<int>{kIdPrimaryCombo, kIdValueEdit, kIdValueSpin, kIdSecondaryCombo, kIdExtraCombo}));
  EXPECT_TRUE(model.Get(kIdOutputFolderEdit).readOnly());
  EXPECT_TRUE(model.Get(kIdGainEdit).readOnly());
  EXPECT_FALSE(model.Get(kIdValueEdit).readOnly());
  EXPECT_EQ(model.GetBuddy(kIdValueSpin), kIdValueEdit);
  EXPECT_EQ(model.GetBuddy(kIdGainSpin), kIdGainEdit);
  EXPECT_EQ(model.Get(kIdBrowseButton).text, "Обзор");
  EXPECT_EQ(model.Get(kIdUseSourceFolderCheck).text, "Выводить в каталог исходника");
  EXPECT_EQ(model.Get(kIdOptionCheck).text, "");
  const Control& log = model.Get(kIdLogList);
  EXPECT_EQ(log.kind, ControlKind::ListBox);
  EXPECT_EQ(log.rect.width, 231);
  EXPECT_EQ(log.rect.height, 86);
  const Control& spin = model.Get(kIdValueSpin);
  EXPECT_EQ(spin.rect.x, 195);
  EXPECT_EQ(spin.rect.y, 70);
}

TEST(MainDialogTemplate, LabelsWithoutIds) {
  std::vector<std::string> labels;
  for (const ControlTemplate& c : MainDialogTemplate().controls)
    if (c.id == kIdStatic) labels.push_back(c.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"Параметры", "db"}));
}

TEST(MainDialogTemplate, GainSpinWritesTheGainBox) {
  DialogModel model(MainDialogTemplate());
  model.SetRange32(kIdGainSpin, -12, 12);
  model.SetPos(kIdGainSpin, -5);
  EXPECT_EQ(model.GetWindowText(kIdGainEdit), "-5");
  EXPECT_FALSE(model.UserSetText(kIdGainEdit, "3"));  // read-only: only the spin changes it
  model.UserSpin(kIdGainSpin, 1);
  EXPECT_EQ(model.GetWindowText(kIdGainEdit), "-4");
}

}  // namespace
}  // namespace tavrix
