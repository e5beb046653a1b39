#include "tools/EncodeJob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <variant>

#include "aac/BuildAacCommand.h"
#include "aac/ExtractAdts.h"
#include "engine/OutputFormat.h"
#include "engine/ResultCodes.h"
#include "engine/ToolRuns.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/PrivateNames.h"
#include "platform/ToolOutputFiles.h"
#include "tools/BuildWmaCommand.h"
#include "tools/EncoderCommands.h"
#include "tools/ReplayGain.h"
#include "tools/ResultPath.h"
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

// What EncodeJob launches: the whole command line, the file the tool writes (the staged result)
// and the code for a failed launch.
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

// Creates `path` empty, exclusively and without following links: a private name of this job's.
bool CreateExclusive(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  return fd >= 0 && close(fd) == 0;
}

// A WAV result is the input's bytes under a private name beside the result. The job's own
// temporary WAV is moved there; the user's file is linked there (or copied where it cannot be, and
// always when it is a symbolic link, whose target stays where it is). The user's file goes only
// once the result is in place.
int MoveWav(JobRecord& job) {
  job.outputPath += ".wav";
  if (SameFile(job.sourcePath, job.outputPath)) return kOk;
  if (IsReadOnlyFile(job.outputPath)) return kResultReadOnly;
  // Moved, an empty WAV would be a result of 0 bytes.
  if (const std::optional<std::uint64_t> size = FileSize(job.sourcePath); size && *size == 0)
    return kResultEmpty;
  const std::string folder = FolderPart(job.outputPath);
  struct stat st;
  const bool userFile = job.sourcePath == job.entryPath;
  const bool isLink = lstat(job.sourcePath.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  if (userFile && !isLink) {
    const std::string staged = PrivateStem(folder) + ".wav";
    if (link(job.sourcePath.c_str(), staged.c_str()) == 0) {
      job.stagedPath = staged;
      job.moveSource = true;
      return kOk;
    }
  }
  const std::optional<std::string> staged = CreatePrivateFile(folder, ".wav");
  if (!staged) return kCopyError;
  job.stagedPath = *staged;
  const bool moved = userFile ? CopyFileOver(job.sourcePath, *staged) : MoveFileOver(job.sourcePath, *staged);
  if (!moved) return kCopyError;
  job.moveSource = userFile && !isLink;
  return kOk;
}

EncoderRun PrepareOwnEncoder(JobRecord& job, const EncoderFormat& format) {
  if (format.formatId == kFormatMp3) job.mp3Bitrate = Mp3BitrateFor(job);
  job.outputPath += format.extension;
  EncoderRun run;
  run.writePath = job.outputPath;
  run.commandLine = format.build(job, run.writePath);
  run.notStartedCode = format.notStartedCode;
  return run;
}

// The AAC and WMA builders start from job.outputPath (targetBase) and append their extension.
// Holds the step's result instead when nothing is to be launched: iTunes converted the file
// itself, or the builder knows no such encoder or profile.
std::variant<int, EncoderRun> PrepareHelperEncoder(JobRecord& job, StepContext& ctx, HelperBuilder build) {
  std::string program;
  std::string arguments;
  const int code = build(job, program, arguments, ctx);
  if (program.empty()) return code;
  return EncoderRun{program + arguments, job.outputPath, code};
}

bool IsNeroAdts(const JobRecord& job) {
  return job.formatId == kFormatAac && job.aacEncoderId >= kFirstNeroEncoder &&
         job.aacEncoderId <= kLastNeroEncoder;
}

// Runs the encoder on the staged record: every name it writes is a private one of this job's.
int RunEncoder(JobRecord& job, StepContext& ctx, const EncoderRun& run) {
  if (!CreateExclusive(run.writePath)) return kCopyError;

  int result = ctx.launcher.Run(PlainRun(run.commandLine), run.notStartedCode);
  if (IsAacFormat(job) && job.aacEncoderId >= kFirstExitOneEncoder && result == 1) result = kOk;

  if (result != kOk) {
    DeleteFileAt(run.writePath);
    return result;
  }
  const bool extract = IsNeroAdts(job);
  // Nero's missing or empty MP4 goes on to the extraction, whose input check reports it (1001012).
  if (!extract) {
    if (!IsRegularFile(run.writePath)) return kNoResultFile;
    if (FileSize(run.writePath).value_or(0) == 0) {
      DeleteFileAt(run.writePath);
      return kResultEmpty;
    }
  }
  return extract ? ExtractAdts(job, ctx) : kOk;
}

// The job's encoder writes a private name in the output folder (the staged record's target base);
// job.outputPath is the name the result takes once it is tagged and checked, job.stagedPath the
// file written.
int EncodeStaged(JobRecord& job, StepContext& ctx) {
  // A file the user cannot write is never replaced: nothing is encoded for it.
  if (const std::optional<std::string> result = ExpectedResultPath(job, ctx.settings);
      result && IsReadOnlyFile(*result))
    return kResultReadOnly;
  JobRecord staged = job;
  const std::string stem = PrivateStem(FolderPart(job.targetBase));
  staged.targetBase = stem;
  staged.outputPath = stem;

  std::variant<int, EncoderRun> prepared = kGeneralError;
  if (IsAacFormat(job)) {
    prepared = PrepareHelperEncoder(staged, ctx, BuildAacCommand);
  } else if (job.formatId == kFormatWma) {
    prepared = PrepareHelperEncoder(staged, ctx, BuildWma);
  } else {
    for (const EncoderFormat& format : kEncoderFormats)
      if (format.formatId == job.formatId) prepared = PrepareOwnEncoder(staged, format);
  }
  job.mp3Bitrate = staged.mp3Bitrate;
  if (staged.outputPath.size() > stem.size()) {
    job.outputPath = job.targetBase + staged.outputPath.substr(stem.size());
    if (IsReadOnlyFile(job.outputPath)) return kResultReadOnly;
  }
  int result = kGeneralError;
  if (const int* done = std::get_if<int>(&prepared)) {
    result = *done;  // iTunes converted it itself, or nothing could be built
  } else {
    result = RunEncoder(staged, ctx, std::get<EncoderRun>(prepared));
  }
  if (staged.outputPath.size() > stem.size()) {
    // After an ADTS extraction the result is the ".aac" file.
    job.outputPath = job.targetBase + staged.outputPath.substr(stem.size());
    if (result == kOk || FileExists(staged.outputPath)) job.stagedPath = staged.outputPath;
  }
  return result;
}

int EncodeLevelled(JobRecord& job, StepContext& ctx) {
  job.outputPath = job.targetBase;
  if (job.formatId == kFormatWav) return MoveWav(job);
  return EncodeStaged(job, ctx);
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
  // The audio the encoder is given, measured before a WAV result moves it away: the result must
  // hold as much before it takes its name.
  const std::optional<WavLength> given = MeasureWavAudio(job.sourcePath);
  job.givenFrames = given ? given->frames : 0;
  job.givenRate = given ? given->rate : 0;
  return EncodeLevelled(job, ctx);
}

}  // namespace tavrix
