#pragma once
// What a conversion step may use besides its job record.
#include "engine/ToolLauncher.h"
#include "engine/ToolSettings.h"
#include "engine/WorkerState.h"
#include "platform/Automation.h"
#include "platform/Sleeper.h"
#include "platform/WindowLookup.h"

namespace tavrix {

struct StepContext {
  ToolLauncher& launcher;
  const ToolSettings& settings;
  WorkerState& state;
  ShutdownState& shutdown;
  AutomationServer& automation;  // iTunes
  const WindowLookup& windows;   // the "iTunes" window
  Sleeper& sleeper;              // the pauses of polling loops
};

}  // namespace tavrix
