#pragma once
// The step context the step tests run with: real settings and launcher, fresh worker and shutdown
// state, and the system's automation server (the iTunes stand-in, its encoder run by the
// launcher) and window lookup (which finds nothing here).
#include "engine/LauncherToolPort.h"
#include "engine/StepContext.h"
#include "platform/Automation.h"
#include "platform/Sleeper.h"
#include "platform/WindowLookup.h"

namespace tavrix::test {

// A fixture derives from it and uses the members by name.
class StepContextParts {
 protected:
  ToolSettings settings_;
  ToolLauncher launcher_{settings_};
  WorkerState state_;
  ShutdownState shutdown_;
  LauncherToolPort tools_{launcher_};
  SystemAutomationServer automation_{tools_};
  SystemWindowLookup windows_;
  SystemSleeper sleeper_;
  StepContext ctx_{launcher_, settings_, state_, shutdown_, automation_, windows_, sleeper_};
};

}  // namespace tavrix::test
