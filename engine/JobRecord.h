#pragma once
// The complete description of one file conversion: a snapshot of the window's options taken when
// the file was dropped, and the file's paths. Built by the window thread, owned and consumed by
// the worker.
#include <cstdint>
#include <memory>
#include <string>


namespace tavrix {

// The options part: the same for every file of a drop, so the files waiting in the window's queue
// share one copy of it.
struct JobOptions {
  int valueNumber = 0;        // value box: faac VBR quality, enc_aacplus bitrate
  int extraIndex = -1;        // extra list index: enc_aacplus bit 0 PNS, bit 1 speech
  int passIndex = -1;         // pass list index: WMA CBR passes
  int lameQuality = 0;        // setting LameQ
  int ofrModeIndex = -1;      // primary list index
  int ofrSeekIndex = -1;      // secondary list index
  int mp2VbrLevel = 0;        // number of the value box text (unused by the steps)
  int mp2Bitrate = 0;         // number of the primary list
  int secondaryNumber = 0;    // number of the secondary list
  int mp2MaxBitrate = 0;      // number of the extra list (unused by the steps)
  int mp4Decoder = 0;         // setting MP4DEC
  int aacEncoderId = 0;       // encoder list index + FirstListedAacEncoder()
  std::intptr_t ownerWindow = 0;
  int neroBitrate = 0;        // valueNumber * 1000
  int neroQuality = 0;        // valueNumber
  int neroTwoPass = 0;        // pass list index
  int itunesMonoBitrate = 0;  // number of the primary list
  int flacLevel = -1;         // primary list index
  int wavpackMode = -1;       // primary list index
  int apeLevel = -1;          // primary list index
  int oggQualityIndex = -1;   // primary list index
  int itunesBitrate = 0;      // number of the primary list
  int itunesVbrBitrate = 0;   // number of the primary list
  int itunesSampleRate = 0;   // number of the secondary list
  int optionChecked = 0;      // option box
  int aacSpeedIndex = -1;     // secondary list index
  int formatId = -1;          // OutputFormatId, -1 when no format is selected
  int bitrateMode = -1;       // VBR 0, CBR 1, ABR 2
  int channelMode = -1;       // Auto 0, Mono 1, Stereo 2
  int mp3Bitrate = 0;         // number of the primary list; the MP3 encoder may rewrite it
  int mp3VbrIndex = -1;       // primary list index
  int aacBitrate = 0;         // number of the primary list
  int aacPresetIndex = -1;    // primary list index
  int mpcQuality = -1;        // primary list index
  int mpcEncoder = -1;        // secondary list index
  int deleteSource = 0;       // check box "Удалять исходник"
  int gainDb = 0;             // -12..12
  int replayGainMode = 0;     // ReplayGain list index, 0 = off
  std::string wmaRateText;        // at most 15 characters; WMA jobs only
  std::string wmaSampleRateText;  // at most 31 characters; WMA jobs only
  int wmaCodec = 0;               // setting WMAPR; WMA jobs only
  int opusBitrate = 0;            // number of the primary list; Opus jobs only

  bool operator==(const JobOptions&) const = default;
};

struct JobRecord : JobOptions {
  std::string sourcePath;     // input of the next step (a decoder points it at its temporary WAV)
  std::string outputPath;     // the result, written by the encoder step
  std::string targetBase;     // output folder joined with the source stem
  std::string sourceExt;      // routing key: extension of the source name, without the dot
  std::uint64_t claimId = 0;  // its claim on its result path (ResultPathClaims); 0: none

  // Set while the job runs.
  std::string entryPath;          // the dropped file, as the job started
  std::string stagedPath;         // the result as written, under a private name beside outputPath
                                  // until it is complete; empty when it already stands there
  bool moveSource = false;        // the result holds the source's own bytes: the source goes once
                                  // the result is in place (a WAV moved to the output folder)
  std::uint64_t givenFrames = 0;  // the audio the encoder was given, 0 when not known
  std::uint32_t givenRate = 0;
};

// The file the steps after the encoder work on: the staged result, or the result in place.
inline const std::string& WrittenResult(const JobRecord& job) {
  return job.stagedPath.empty() ? job.outputPath : job.stagedPath;
}

inline constexpr std::size_t kWmaRateTextSize = 16;
inline constexpr std::size_t kWmaSampleRateTextSize = 32;

}  // namespace tavrix
