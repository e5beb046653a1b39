#pragma once
// Having iTunes convert a job through its automation interface, and the wait for it.
#include <cstdint>
#include <memory>

#include "engine/JobRecord.h"
#include "engine/StepContext.h"
#include "platform/Automation.h"
#include "platform/ItunesDispatch.h"
#include "platform/WindowLookup.h"

namespace tavrix {

// The status of a call iTunes rejected because it was busy.
inline constexpr std::int32_t kCallRejected = static_cast<std::int32_t>(0x80010001u);
inline constexpr int kItunesPollMilliseconds = 1000;
// itunesErrorText holds at most this many bytes before its terminator.
inline constexpr std::size_t kItunesErrorTextLimit = 1023;

// Has iTunes encode job.sourcePath with its "AAC Encoder". For MP4 (formatId not 0) the result
// is copied to job.outputPath; for AAC job.outputPath becomes iTunes' file and ExtractAdts makes
// the ".aac" from it. Returns 0, 1001009, 1001013, 1001014, 0xC000013A, 1002000 (the message in
// ctx.state.itunesErrorText) or the result of ExtractAdts.
int ConvertWithItunes(JobRecord& job, StepContext& ctx);

// Polls the operation once a second until it reports that it has ended or shutdown clears
// itunesWaitEnabled; itunesConverting is 1 meanwhile.
void WaitForItunes(AutomationObject& operation, StepContext& ctx);

// Gives the process of the iTunes window, when there is one, the priority class at
// `priorityIndex`.
void SetItunesPriority(const WindowLookup& windows, int priorityIndex);

}  // namespace tavrix
