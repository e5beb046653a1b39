#pragma once
// A step context in a fresh current folder, recording every command line the launcher starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/StepContextParts.h"
#include "tests/support/TestSupport.h"

namespace tavrix::test {

class TaggerFixture : public ::testing::Test, public StepContextParts {
 protected:
  TaggerFixture() {
    launcher_.SetObserver([this](const ToolRun& run) {
      commands.push_back(run.commandLine);
      if (run.window != ToolWindow::AlwaysHidden) shownRuns.push_back(run.commandLine);
    });
  }

  // Installs a fake tagger under `name` in the current folder.
  void Install(const std::string& name, const std::string& script = {}) {
    InstallFakeTool(dir.path(), name, script);
  }
  // The path `name` inside the test folder.
  std::string At(const std::string& name) const { return dir / name; }
  // `command` with every "{path}" replaced by `path`.
  static std::string Expand(std::string command, const std::string& path) {
    for (std::size_t at; (at = command.find("{path}")) != std::string::npos;) command.replace(at, 6, path);
    return command;
  }

  TempDir dir;
  CurrentDirGuard cwd{dir.path()};
  std::vector<std::string> commands;
  std::vector<std::string> shownRuns;  // runs not started hidden: must stay empty
};

}  // namespace tavrix::test
