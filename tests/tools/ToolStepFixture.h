#pragma once
// What the tests of the encoder and decoder steps share: a temporary current folder where the
// fake tools are installed, PATH pointed at an empty folder so no real tool is found, and a step
// context over a real launcher that records every command line it starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/StepContextParts.h"
#include "tests/support/TestSupport.h"

namespace tavrix::test {

class ToolStepTest : public ::testing::Test, public StepContextParts {
 protected:
  ToolStepTest() {
    settings_.SetHidden(1);
    launcher_.SetObserver([this](const ToolRun& run) { started_.push_back(run); });
  }

  // The folder's path with a blank in it, created.
  std::string Folder(const std::string& name) {
    const std::string path = dir_ / name;
    std::filesystem::create_directories(path);
    return path;
  }
  std::string Install(const std::string& tool, const std::string& script = {}) {
    return InstallFakeTool(dir_.path(), tool, script);
  }
  std::vector<FakeRun> Runs() const { return ReadFakeRuns(dir_.path()); }

  TempDir dir_;
  TempDir emptyPath_;
  CurrentDirGuard cwd_{dir_.path()};
  PathGuard path_{emptyPath_.path()};
  std::vector<ToolRun> started_;
};

}  // namespace tavrix::test
