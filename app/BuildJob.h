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
// `droppedFolder`: the dropped folder the file was found in (empty for a dropped file); with
// KeepTree set its tree is rebuilt under the output folder.
std::unique_ptr<JobRecord> BuildJobRecord(const std::string& sourcePath, const MainMembers& members,
                                          const DialogModel& dialog, const Settings& settings,
                                          const std::string& droppedFolder = {});

}  // namespace tavrix
