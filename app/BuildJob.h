#pragma once
// The job record of one file: a snapshot of the window's members, controls and settings.
#include <memory>
#include <string>

#include "app/JobPaths.h"
#include "app/Settings.h"
#include "engine/JobRecord.h"
#include "framework/DialogModel.h"
#include "panel/MainMembers.h"

namespace tavrix {

// Fills every field of a record for `sourcePath` from the members of the last data exchange, the
// texts and mode codes the controls show now, and the settings. Nothing when no record can be had.
std::unique_ptr<JobRecord> BuildJobRecord(const std::string& sourcePath, const MainMembers& members,
                                          const DialogModel& dialog, const Settings& settings);

}  // namespace tavrix
