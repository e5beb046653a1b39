#pragma once
// The automation names of the iTunes application: its class, the interface asked for, the
// dispatch ids of the calls made on its objects and the encoder it converts with.

namespace tavrix {

// The iTunes application object's class and the interface asked for at creation.
inline constexpr const char* kItunesAppClassId = "DC0C2640-1415-4644-875C-6F4D769839BA";
inline constexpr const char* kItunesAppInterfaceId = "9DD6680B-3EDC-40DB-A771-E6FE4832E34A";
// The registry key naming the program that serves the class.
inline constexpr const char* kItunesServerKey =
    "CLSID\\{DC0C2640-1415-4644-875C-6F4D769839BA}\\LocalServer32";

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

}  // namespace tavrix
