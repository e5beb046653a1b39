#include "tools/EncodeJob.h"

#include <optional>
#include <variant>

#include "aac/BuildAacCommand.h"
#include "aac/ExtractAdts.h"
#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "engine/SourceSafeWrite.h"
#include "engine/ToolRuns.h"
#include "platform/Files.h"
#include "platform/ToolOutputFiles.h"
#include "tools/BuildWmaCommand.h"
#include "tools/EncoderCommands.h"
#include "tools/ReplayGain.h"
#include "tools/VerifyResult.h"
#include "tools/WavLength.h"

namespace tavrix {

namespace {

struct EncoderFormat {
  int formatId;
  const char* extension;
  int notStartedCode;
  std::string (*build)(const JobRecord& job, const std::string& target);
};

// The formats whose command line is built here. AAC, MP4 and WMA come from their own builders;
// WAV runs no tool.
constexpr EncoderFormat kEncoderFormats[] = {
    {kFormatMp3, ".mp3", kLameNotStarted, BuildLameCommand},
    {kFormatMpc, ".mpc", kMppencNotStarted, BuildMpcEncoderCommand},
    {kFormatOgg, ".ogg", kVencNotStarted, BuildVencCommand},
    {kFormatApe, ".ape", kMacNotStarted, BuildMacCommand},
    {kFormatWv, ".wv", kWavpackNotStarted, BuildWavpackCommand},
    {kFormatFlac, ".flac", kFlacNotStarted, BuildFlacCommand},
    {kFormatMp2, ".mp2", kTwolameNotStarted, BuildTwolameCommand},
    {kFormatOfr, ".ofr", kOfrNotStarted, BuildOfrCommand},
    {kFormatTta, ".tta", kTtaencNotStarted, BuildTtaencCommand},
    {kFormatOpus, ".opus", kOpusencNotStarted, BuildOpusencCommand},
};

constexpr int kFirstExitOneEncoder = 6;  // AAC encoders from here on also end with 1 on success
constexpr int kFirstNeroEncoder = 10;
constexpr int kLastNeroEncoder = 13;

// What EncodeJob launches: the whole command line, the file the tool writes (job.outputPath, or
// a temporary name when that path is the job's source) and the code for a failed launch.
struct EncoderRun {
  std::string commandLine;
  std::string writePath;
  int notStartedCode = kGeneralError;
};

using HelperBuilder = int (*)(JobRecord& job, std::string& program, std::string& arguments, StepContext& ctx);

// The WMA builder takes only the settings of the context.
int BuildWma(JobRecord& job, std::string& program, std::string& arguments, StepContext& ctx) {
  return BuildWmaCommand(job, program, arguments, ctx.settings);
}

bool IsAacFormat(const JobRecord& job) {
  return job.formatId == kFormatAac || job.formatId == kFormatMp4;
}

// A WAV result is the input moved to its name, replacing an old file in one step.
int MoveWav(JobRecord& job) {
  job.outputPath += ".wav";
  if (SameFile(job.sourcePath, job.outputPath)) return kOk;
  if (IsReadOnlyFile(job.outputPath)) return kResultReadOnly;
  // Moved, an empty WAV would be a result of 0 bytes.
  if (const std::optional<std::uint64_t> size = FileSize(job.sourcePath); size && *size == 0)
    return kResultEmpty;
  return MoveFileOver(job.sourcePath, job.outputPath) ? kOk : kCopyError;
}

EncoderRun PrepareOwnEncoder(JobRecord& job, const EncoderFormat& format) {
  if (format.formatId == kFormatMp3) job.mp3Bitrate = Mp3BitrateFor(job);
  job.outputPath += format.extension;
  const std::optional<std::string> stem = TempStemIfSource(job, job.outputPath);
  EncoderRun run;
  run.writePath = stem ? *stem + format.extension : job.outputPath;
  run.commandLine = format.build(job, run.writePath);
  run.notStartedCode = format.notStartedCode;
  return run;
}

// The AAC and WMA builders start from job.outputPath (targetBase) and append their extension.
// When the result would be the source they are asked again with a temporary stem in its place.
// Holds the step's result instead when nothing is to be launched: iTunes converted the file
// itself, or the builder knows no such encoder or profile.
std::variant<int, EncoderRun> PrepareHelperEncoder(JobRecord& job, StepContext& ctx, HelperBuilder build) {
  std::string program;
  std::string arguments;
  const int code = build(job, program, arguments, ctx);
  if (program.empty()) return code;

  const std::string resultPath = job.outputPath;
  std::string writePath = resultPath;
  if (const std::optional<std::string> stem = TempStemIfSource(job, resultPath)) {
    job.outputPath = *stem;
    program.clear();
    arguments.clear();
    build(job, program, arguments, ctx);
    writePath = job.outputPath;
    job.outputPath = resultPath;
  }
  return EncoderRun{program + arguments, writePath, code};
}

bool IsNeroAdts(const JobRecord& job) {
  return job.formatId == kFormatAac && job.aacEncoderId >= kFirstNeroEncoder &&
         job.aacEncoderId <= kLastNeroEncoder;
}

int RunEncoder(JobRecord& job, StepContext& ctx, const EncoderRun& run) {
  const bool inPlace = run.writePath == job.outputPath;
  if (IsReadOnlyFile(job.outputPath)) return kResultReadOnly;
  if (inPlace) DeleteFileAt(job.outputPath);  // a left-over result of an earlier run
  // A temporary name (the in-place sibling, Nero's ".tmp" MP4) is the program's own file first.
  if ((!inPlace || IsNeroAdts(job)) && !CreateToolOutputFile(run.writePath)) return kCopyError;

  int result = ctx.launcher.Run(PlainRun(run.commandLine), run.notStartedCode);
  if (IsAacFormat(job) && job.aacEncoderId >= kFirstExitOneEncoder && result == 1) result = kOk;

  if (result != kOk) {
    DeleteFileAt(run.writePath);
    return result;
  }
  const bool extract = IsNeroAdts(job);
  if (!IsRegularFile(run.writePath)) {
    // Nero's missing MP4 goes on to the extraction, whose input check reports it (1001012).
    if (!extract || !inPlace) return kNoResultFile;
  } else if (FileSize(run.writePath).value_or(0) == 0) {
    // Likewise the MP4 made for Nero and left empty; any other empty result is no success.
    if (!extract || !inPlace) {
      DeleteFileAt(run.writePath);
      return kResultEmpty;
    }
  } else if (!inPlace && !ReplaceFile(run.writePath, job.outputPath)) {
    DeleteFileAt(run.writePath);
    return kCopyError;
  }
  return extract ? ExtractAdts(job, ctx) : kOk;
}

int EncodeLevelled(JobRecord& job, StepContext& ctx) {
  job.outputPath = job.targetBase;
  if (job.formatId == kFormatWav) return MoveWav(job);

  std::variant<int, EncoderRun> prepared = kGeneralError;
  if (IsAacFormat(job)) {
    prepared = PrepareHelperEncoder(job, ctx, BuildAacCommand);
  } else if (job.formatId == kFormatWma) {
    prepared = PrepareHelperEncoder(job, ctx, BuildWma);
  } else {
    for (const EncoderFormat& format : kEncoderFormats)
      if (format.formatId == job.formatId) prepared = PrepareOwnEncoder(job, format);
  }
  if (const int* result = std::get_if<int>(&prepared)) return *result;
  return RunEncoder(job, ctx, std::get<EncoderRun>(prepared));
}

}  // namespace

const char* OwnEncoderExtension(int formatId) {
  for (const EncoderFormat& format : kEncoderFormats)
    if (format.formatId == formatId) return format.extension;
  return nullptr;
}

int EncodeJob(JobRecord& job, StepContext& ctx) {
  if (job.replayGainMode != 0) {
    const int gain = ApplyReplayGain(job, ctx);
    if (gain != kOk) return gain;
  }
  // The audio the encoder is given, measured before a WAV result moves it away: the source may go
  // only when the result decodes to as much.
  std::optional<WavLength> given;
  if (job.deleteSource != 0) given = MeasureWavAudio(job.sourcePath);
  const int result = EncodeLevelled(job, ctx);
  // A result written over its own source deletes nothing, so it is not checked.
  if (result != kOk || job.deleteSource == 0 || IsJobSource(job, job.outputPath)) return result;
  return VerifyResult(job, given, ctx);
}

}  // namespace tavrix
