#include "platform/Registry.h"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

const std::string kWm8eutil = "SOFTWARE\\Microsoft\\wm8eutil";
const std::string kItunes = "CLSID\\{DC0C2640-1415-4644-875C-6F4D769839BA}\\LocalServer32";

TEST(RegistryTest, SystemRegistryFindsNothing) {
  SystemRegistry registry;
  EXPECT_FALSE(registry.KeyExists(RegistryRoot::LocalMachine, kWm8eutil));
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, kWm8eutil, "InstallDir", 260), std::nullopt);
}

TEST(RegistryTest, FakeReturnsWhatWasSet) {
  FakeRegistry registry;
  registry.Set(RegistryRoot::LocalMachine, kWm8eutil, "InstallDir", "/opt/wm8");
  registry.Set(RegistryRoot::ClassesRoot, kItunes, "", "\"/opt/iTunes/iTunes.exe\"");
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, kWm8eutil, "InstallDir", 260), "/opt/wm8");
  EXPECT_EQ(registry.ReadString(RegistryRoot::ClassesRoot, kItunes, "", 260), "\"/opt/iTunes/iTunes.exe\"");
  EXPECT_TRUE(registry.KeyExists(RegistryRoot::LocalMachine, kWm8eutil));
}

TEST(RegistryTest, NamesCompareWithoutRegardToCase) {
  FakeRegistry registry;
  registry.Set(RegistryRoot::LocalMachine, kWm8eutil, "InstallDir", "/opt/wm8");
  EXPECT_EQ(
      registry.ReadString(RegistryRoot::LocalMachine, "software\\MICROSOFT\\WM8EUTIL", "installdir", 260),
      "/opt/wm8");
  EXPECT_TRUE(registry.KeyExists(RegistryRoot::LocalMachine, "Software\\Microsoft\\WM8EUTIL"));
  registry.Set(RegistryRoot::LocalMachine, "SOFTWARE\\MICROSOFT\\WM8EUTIL", "INSTALLDIR", "/new");
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, kWm8eutil, "InstallDir", 260), "/new");
}

TEST(RegistryTest, MissingKeyValueOrOtherRootFindsNothing) {
  FakeRegistry registry;
  registry.Set(RegistryRoot::LocalMachine, kWm8eutil, "InstallDir", "/opt/wm8");
  EXPECT_EQ(registry.ReadString(RegistryRoot::CurrentUser, kWm8eutil, "InstallDir", 260), std::nullopt);
  EXPECT_FALSE(registry.KeyExists(RegistryRoot::ClassesRoot, kWm8eutil));
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, kWm8eutil, "Other", 260), std::nullopt);
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, kWm8eutil, "", 260), std::nullopt);
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft", "InstallDir", 260),
            std::nullopt);
}

TEST(RegistryTest, KeyWithoutValues) {
  FakeRegistry registry;
  registry.AddKey(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows Media\\Encoder");
  EXPECT_TRUE(registry.KeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows Media\\Encoder"));
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows Media\\Encoder",
                                "InstallDir", 260),
            std::nullopt);
}

TEST(RegistryTest, LongTextIsCutToBufferSize) {
  FakeRegistry registry;
  registry.Set(RegistryRoot::LocalMachine, kWm8eutil, "InstallDir", std::string(300, 'a'));
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, kWm8eutil, "InstallDir", 260),
            std::string(259, 'a'));
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, kWm8eutil, "InstallDir", 1), "");
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, kWm8eutil, "InstallDir", 0), "");
}

}  // namespace
}  // namespace tavrix
