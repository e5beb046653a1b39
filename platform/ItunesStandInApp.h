#pragma once
// The stand-in's application object: the calls the iTunes conversion makes, answered by running
// the stand-in's encoder as one of the application's tools.
#include <memory>

#include "platform/Automation.h"
#include "platform/ToolPort.h"

namespace tavrix {

// Each conversion reads the custom AAC setting back from the preference store, encodes into a
// private folder of its own below TMPDIR ("tavrix-itunes-<process id>-...") and reports that
// file as its one track; the file and the folder go when the operation is released, and the
// folders of runs that were killed go at the next conversion.
std::shared_ptr<AutomationObject> MakeItunesStandInApp(ToolPort& tools);

}  // namespace tavrix
