#pragma once
// Running a built command line against the fake tool and checking what the tool received.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ToolLauncher.h"
#include "tests/support/TestSupport.h"

namespace tavrix::test {

// Installs the fake tool in `folder` as `tool`, runs `commandLine` through `launcher`, and checks
// that the tool ran once, under its own name, with exactly `expectedArgs`.
inline void ExpectToolReceives(ToolLauncher& launcher, const std::string& folder, const std::string& tool,
                               const std::string& commandLine, const std::vector<std::string>& expectedArgs) {
  InstallFakeTool(folder, tool);
  ToolRun run;
  run.commandLine = commandLine;
  ASSERT_EQ(launcher.Launch(run), 0);
  const auto runs = ReadFakeRuns(folder);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, tool);
  EXPECT_EQ(runs[0].args, expectedArgs);
}

}  // namespace tavrix::test
