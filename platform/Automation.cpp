#include "platform/Automation.h"

#include "platform/ItunesDispatch.h"
#include "platform/ItunesStandIn.h"
#include "platform/ItunesStandInApp.h"

namespace tavrix {

std::shared_ptr<AutomationObject> SystemAutomationServer::Create(const std::string& classId) {
  // REGDB_E_CLASSNOTREG, as for a class no program serves.
  constexpr auto kClassNotRegistered = static_cast<std::int32_t>(0x80040154u);
  if (classId != kItunesAppClassId || !FindItunesStandIn())
    throw AutomationError("no automation server for " + classId, kClassNotRegistered);
  return MakeItunesStandInApp(tools_);
}

}  // namespace tavrix
