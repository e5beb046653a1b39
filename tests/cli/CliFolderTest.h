#pragma once
// The folder most tavrix-cli tests run in: settings for FLAC output, sources under music/, and a
// fake flac.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace tavrix::test {

// A flac that writes the file after "-o".
inline constexpr const char* kFlacWrites = "write $LAST 4096\n";

class CliFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "music");
    WriteFile(dir / "tavrix.ini", "[Options]\nType=3\n");  // FLAC
  }
  // A WAV source music/NAME (sub-folders made as needed); its path as the drop gives it.
  std::string Source(const std::string& name) {
    std::filesystem::create_directories(std::filesystem::path(dir / ("music/" + name)).parent_path());
    WriteFile(dir / ("music/" + name), "RIFF....WAVE");
    return "music/" + name;
  }
  void Flac(const std::string& script) { InstallFakeTool(dir.path(), "flac.exe", script); }

  TempDir dir;
};

}  // namespace tavrix::test
