// The settings source of the window: the file, values read as if stored, writing on request.
#include <gtest/gtest.h>

#include "app/OptionsFile.h"
#include "tests/support/TestSupport.h"

namespace tavrix {
namespace {

using test::TempDir;

TEST(OptionsFileTest, OverridesReadAsIfTheFileHeldThem) {
  TempDir dir;
  test::WriteFile(dir / "tavrix.ini", "[Options]\nType=3\nGain=-5\nPath=/stored\n");
  OptionsFile file(dir / "tavrix.ini");
  file.Override("type", "7");
  file.Override("AzidGain", "12345678");
  file.Override("Type", "8");  // the later one wins
  Settings settings;
  file.Load(settings);
  EXPECT_EQ(settings.Type, 8);
  EXPECT_EQ(settings.Gain, -5);
  EXPECT_EQ(settings.Path, "/stored");
  EXPECT_EQ(settings.AzidGain, "12345");  // cut like a stored text
  // Loading never writes the file.
  EXPECT_EQ(test::ReadFile(dir / "tavrix.ini"), "[Options]\nType=3\nGain=-5\nPath=/stored\n");
}

TEST(OptionsFileTest, SavesOnlyWhenAsked) {
  TempDir dir;
  Settings settings;
  settings.Type = 4;
  OptionsFile file(dir / "tavrix.ini");
  file.SetWriteOnSave(false);
  EXPECT_TRUE(file.Save(settings, std::nullopt, {}));
  EXPECT_FALSE(test::Exists(dir / "tavrix.ini"));

  file.SetWriteOnSave(true);
  EXPECT_TRUE(file.Save(settings, std::nullopt, {}));
  Settings reread;
  OptionsFile(dir / "tavrix.ini").Load(reread);
  EXPECT_EQ(reread.Type, 4);
}

}  // namespace
}  // namespace tavrix
