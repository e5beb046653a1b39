#pragma once
// Having iTunes convert a job through its automation interface, and the wait for it.
#include <cstdint>
#include <memory>

#include "engine/JobRecord.h"
#include "engine/StepContext.h"
#include "platform/Automation.h"
#include "platform/WindowLookup.h"

namespace tavrix {

// The iTunes application object's class and the interface asked for at creation.
inline constexpr const char* kItunesAppClassId = "DC0C2640-1415-4644-875C-6F4D769839BA";
inline constexpr const char* kItunesAppInterfaceId = "9DD6680B-3EDC-40DB-A771-E6FE4832E34A";

// Dispatch ids, by the object they are called on.
namespace itunes_dispatch {
inline constexpr int kAppWindow = 0x60020033;            // application, get: the window object
inline constexpr int kWindowFirstFlag = 0x60020005;      // window, put true
inline constexpr int kWindowSecondFlag = 0x60030000;     // window, put true
inline constexpr int kAppEncoders = 0x60020018;          // application, get: the encoder collection
inline constexpr int kEncodersByName = 0x60020002;       // encoder collection, get by name
inline constexpr int kAppCurrentEncoder = 0x60020023;    // application, put the encoder
inline constexpr int kAppConvertFile = 0x6002003C;       // application, call with the WAV path
inline constexpr int kOperationInProgress = 0x60020000;  // operation, get: true while converting
inline constexpr int kOperationTracks = 0x60020001;      // operation, get: the track collection
inline constexpr int kTracksCount = 0x60020000;          // track collection, get: number of tracks
inline constexpr int kTracksItem = 0;                    // track collection, get by index from 1
inline constexpr int kTrackLocation = 0x60040000;        // track, get: its file's full path
inline constexpr int kTrackAfterRead = 0x60030000;       // track, call after its path was read
inline constexpr int kAppQuit = 0x60020016;              // application, call at shutdown
}  // namespace itunes_dispatch

inline constexpr const char* kItunesEncoderName = "AAC Encoder";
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
