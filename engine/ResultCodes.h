#pragma once
// Result codes of the steps and the texts the log shows for them.
#include <string>

namespace tavrix {

enum ResultCode : int {
  kOk = 0,
  kUnsupportedType = 10000,
  kReplayGainNotStarted = 1001001,
  kAacenc32NotStarted = 1001002,
  kLameNotStarted = 1001003,
  kMppencNotStarted = 1001004,
  kVencNotStarted = 1001005,
  kMacNotStarted = 1001006,
  kWavpackNotStarted = 1001007,
  kFlacNotStarted = 1001008,
  kItunesNotStarted = 1001009,
  kNaacencNotStarted = 1001010,
  kFaacNotStarted = 1001011,
  kDecodeError = 1001012,
  kCopyError = 1001013,
  kItunesSetupError = 1001014,
  kFaadNotStarted = 1001015,
  kCannotOpenFile = 1001016,
  kMppdecNotStarted = 1001017,
  kOggdecNotStarted = 1001018,
  kBesweetNotStarted = 1001019,
  kDtsdecNotStarted = 1001020,
  kWmadecNotStarted = 1001021,
  kMacDecoderNotStarted = 1001022,
  kWvunpackNotStarted = 1001023,
  kNeroaacencNotStarted = 1001024,
  kNoResultFile = 1001025,
  kNeroaacdecNotStarted = 1001026,
  kTwolameNotStarted = 1001027,
  kOfrNotStarted = 1001028,
  kTtaencNotStarted = 1001029,
  kWm8eutilNotStarted = 1001030,
  kWmcmdNotStarted = 1001031,
  kItunesTooOld = 1001032,
  kStartItunesFirst = 1001033,
  kEncAacplusNotStarted = 1001034,
  kItunesFailure = 1002000,
  kExitCodeUnavailable = 1002001,
  // Codes of our own: a result that would lose or alter a user's file is refused.
  kResultNameTaken = 1003001,       // another job of this run produces the same result file
  kResultIsQueuedSource = 1003002,  // the result file is the source of a job still queued
  kResultReadOnly = 1003003,        // a file the user cannot write stands at the result path
  kResultEmpty = 1003004,           // the tool left a result of 0 bytes
  kResultNotVerified = 1003005,     // the result does not decode to the source's length
  kOpusencNotStarted = 1003011,
  kOpusdecNotStarted = 1003012,
  kOutputFolderNotMade = 1003013,  // the output folder is missing and cannot be created
  kSkippedResultExists = 1003014,  // IfExists=1: the result is there already, nothing was run
  kSourceNotWav = 1003020,         // a ".wav" source that is not a RIFF WAVE file
  kToolKilledAtShutdown = 1001,
  kInterrupted = -1073741510,
  kGeneralError = -1,
};

// The text shown in square brackets after the file name. `itunesErrorText` is the text the
// iTunes automation left for code 1002000.
std::string ResultText(int code, const std::string& itunesErrorText = {});

}  // namespace tavrix
